#include "ScreenFlow.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

#include "ChartSeams.h"
#include "Form14.h"

namespace kivora {

void EndProcess() {
    // The end can be asked for from inside a nested event loop (a bar animation that lets input
    // through, a modal box); leaving the event loops would return to them first.
    std::fflush(nullptr);
    std::_Exit(0);
}

void PresentWarningBox(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QApplication::applicationName(), text);
}

ScreenFlow::ScreenFlow(ProgramEnd end, WarningPresenter warn)
    : end_(std::move(end)), warn_(std::move(warn)) {}

ScreenFlow::~ScreenFlow() {
    for (auto& [name, window] : windows_) delete window.data();
}

void ScreenFlow::Start() { Show<Form14>(); }

void ScreenFlow::EndProgram() {
    HaltDrawing();
    end_();
}

void ScreenFlow::Warn(QWidget* parent, const QString& text) const { warn_(parent, text); }

QPointer<FormBase> ScreenFlow::Window(const QString& name) const { return Find(name); }

void ScreenFlow::Discard(FormBase& window) {
    window.Unload();
    windows_.erase(window.objectName());
    window.deleteLater();
}

FormBase* ScreenFlow::Find(const QString& name) const {
    const auto found = windows_.find(name);
    return found == windows_.end() ? nullptr : found->second.data();
}

FormBase& ScreenFlow::Adopt(FormBase* window) {
    // Known before Load runs, so that the handler can reach its own window through the flow.
    windows_[window->objectName()] = window;
    window->Load();
    window->CentreOnScreen();
    return *window;
}

void ScreenFlow::Present(FormBase& window) {
    if (!window.isVisible()) window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace kivora
