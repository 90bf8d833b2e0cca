#include "screens/flow/ScreenFlow.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

#include "core/CoefficientFile.h"
#include "core/Coefficients.h"
#include "core/MessageCatalogue.h"
#include "core/ReferenceQualities.h"
#include "lesson/LessonRoute.h"
#include "screens/explorer/BeamExplorer.h"
#include "screens/explorer/ExplorerTranslation.h"
#include "screens/flow/InstalledData.h"
#include "screens/flow/WindowCatalogue.h"
#include "screens/kit/Assets.h"
#include "screens/windows/BeamQualityWindow.h"
#include "screens/windows/TitleWindow.h"

namespace kivora {

void EndProcess(int status) {
    // The end can be asked for while a modal box runs its own event loop; leaving the event
    // loops would return to it first.
    std::fflush(nullptr);
    std::_Exit(status);
}

namespace {

void PresentBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

void PresentWarningBox(QWidget* parent, const QString& text) {
    PresentBox(parent, QMessageBox::Warning, text);
}

void PresentErrorBox(QWidget* parent, const QString& text) {
    PresentBox(parent, QMessageBox::Critical, text);
}

ScreenFlow::ScreenFlow(ProgramEnd end, WarningPresenter warn, ErrorPresenter fail)
    : session_(std::move(warn)), end_(std::move(end)), fail_(std::move(fail)) {
    // A hidden beam quality window is brought up to date when it is shown again.
    QObject::connect(&session_, &Session::conditionsComputed, [this] {
        if (beamQuality_ && beamQuality_->isVisible()) beamQuality_->Refresh();
    });
}

ScreenFlow::~ScreenFlow() {
    for (auto& [name, window] : windows_) delete window.data();
    delete beamQuality_.data();
    // Going with the flow is not the user closing it.
    QObject::disconnect(explorerAlone_);
    delete explorer_.data();
}

void ScreenFlow::Start() {
    // A table that cannot be read is reported now rather than steps later, on the spectrum window.
    if (!LoadCoefficients(Language::Japanese)) return;
    Enter<TitleWindow>();
}

TableWindow& ScreenFlow::LoadNamed(const char* name) {
    if (TableWindow* existing = Find(QString::fromUtf8(name))) return *existing;
    return Adopt(CreateWindowNamed(*this, QString::fromUtf8(name)).release());
}

TableWindow& ScreenFlow::ShowNamed(const char* name) {
    TableWindow& window = LoadNamed(name);
    Present(window);
    return window;
}

TableWindow& ScreenFlow::EnterNamed(const char* name) {
    TableWindow& window = ShowNamed(name);
    window.FocusEntryControl();
    return window;
}

void ScreenFlow::Execute(const Move& move, TableWindow& from) {
    switch (move.kind) {
        case MoveKind::None:
            return;
        case MoveKind::GoOn:
            // The window left stays loaded, out of sight.
            EnterNamed(move.window);
            from.hide();
            return;
        case MoveKind::PrepareAndGoOn:
            LoadNamed(move.prepared).PrepareEntry();
            EnterNamed(move.window);
            from.hide();
            return;
        case MoveKind::OpenBeside:
            EnterNamed(move.window).OpenedBeside(from);
            return;
        case MoveKind::ShowAgain:
            ShowNamed(move.window);
            from.hide();
            return;
        case MoveKind::HideAndShowAgain:
            from.hide();
            ShowNamed(move.window);
            return;
        case MoveKind::BackToOverview:
            // Every step window stays created, with its state, but out of sight.
            for (const char* step : StepWindows())
                if (TableWindow* window = Find(QString::fromUtf8(step))) window->hide();
            from.hide();
            ShowNamed(move.window);
            return;
        case MoveKind::HideNote:
            from.hide();
            return;
        case MoveKind::EndProgram:
            EndProgram();
            return;
    }
}

void ScreenFlow::EndProgram(int status) { end_(status); }

bool ScreenFlow::LoadCoefficients(Language language) {
    CoefficientLoad load = kivora::LoadCoefficients(LocateProgramDataFile(CoefficientFileName));
    coefficientError_.reset();
    if (load.Error) coefficientError_ = WordMessage(*load.Error, language);
    if (!coefficientError_) {
        State().Coefficients = std::move(load.Table);
        return true;
    }
    // Nothing is on the screen yet: the box stands on its own.
    fail_(nullptr, QString::fromStdString(*coefficientError_));
    EndProgram(1);
    return false;
}

QPointer<TableWindow> ScreenFlow::Window(const QString& name) const { return Find(name); }

BeamQualityWindow& ScreenFlow::ShowBeamQuality() {
    if (beamQuality_)
        beamQuality_->Refresh();
    else {
        beamQuality_ = new BeamQualityWindow(session_);
        QObject::connect(beamQuality_, &BeamQualityWindow::explorerRequested,
                         [this] { ShowExplorer(); });
    }
    if (!beamQuality_->isVisible()) beamQuality_->show();
    beamQuality_->raise();
    beamQuality_->activateWindow();
    return *beamQuality_;
}

BeamExplorer& ScreenFlow::ShowExplorer() {
    if (!explorer_) {
        explorer_ = new BeamExplorer(State().Coefficients);
        explorer_->setAttribute(Qt::WA_DeleteOnClose);
        explorer_->setWindowIcon(WindowIcon());
        // The standard qualities are looked for as the coefficient table is.
        explorer_->SetReferenceQualities(
            LoadReferenceQualities(LocateProgramDataFile(ReferenceQualitiesFileName)));
    }
    if (const auto& computed = session_.LastComputedConditions())
        explorer_->SetConditions({computed->Conditions, computed->Rectification});
    if (!explorer_->isVisible()) explorer_->show();
    explorer_->raise();
    explorer_->activateWindow();
    return *explorer_;
}

void ScreenFlow::StartExplorer() {
    // Alone, the explorer reports a table it cannot read in its own language.
    if (!LoadCoefficients(ExplorerLanguage())) return;
    BeamExplorer& explorer = ShowExplorer();
    explorerAlone_ = QObject::connect(&explorer, &QObject::destroyed, [this] { EndProgram(); });
}

TableWindow* ScreenFlow::Find(const QString& name) const {
    const auto found = windows_.find(name);
    return found == windows_.end() ? nullptr : found->second.data();
}

TableWindow& ScreenFlow::Adopt(TableWindow* window) {
    windows_[window->objectName()] = window;
    window->Load();
    Connect(*window);
    window->FocusEntryControl();
    window->CentreOnScreen();
    return *window;
}

void ScreenFlow::Connect(TableWindow& window) {
    QObject::connect(&window, &TableWindow::moveRequested, &window,
                     [this, &window](const Move& move) { Execute(move, window); });
    QObject::connect(&window, &TableWindow::beamQualityRequested, &window,
                     [this] { ShowBeamQuality(); });
    QObject::connect(&window, &TableWindow::explorerRequested, &window, [this] { ShowExplorer(); });
    QObject::connect(&window, &TableWindow::closed, &window, [this, &window] { Discard(window); });
}

void ScreenFlow::Discard(TableWindow& window) {
    windows_.erase(window.objectName());
    window.deleteLater();
}

void ScreenFlow::Present(TableWindow& window) {
    if (!window.isVisible()) window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace kivora
