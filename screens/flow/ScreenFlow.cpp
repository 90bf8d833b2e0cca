#include "screens/flow/ScreenFlow.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

#include "core/CoefficientFile.h"
#include "core/Coefficients.h"
#include "core/MessageCatalogue.h"
#include "core/ReferenceQualities.h"
#include "screens/explorer/BeamExplorer.h"
#include "screens/flow/InstalledData.h"
#include "screens/windows/AirKermaIntro.h"
#include "screens/windows/AirKermaStep.h"
#include "screens/windows/BasicDataNote.h"
#include "screens/windows/BeamQualityWindow.h"
#include "screens/windows/CoefficientRatioNote.h"
#include "screens/windows/EnergyFluenceStep.h"
#include "screens/windows/ExposureStep.h"
#include "screens/windows/KermaUnitsNote.h"
#include "screens/windows/OverviewWindow.h"
#include "screens/windows/SpectrumIntro.h"
#include "screens/windows/SpectrumStep.h"
#include "screens/windows/SummaryWindow.h"
#include "screens/windows/TitleWindow.h"
#include "screens/windows/WaterDoseIntro.h"
#include "screens/windows/WaterDoseStep.h"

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

// The moves of the route. `from` is the window whose button or close box asked for the move.
using Move = void (*)(ScreenFlow& flow, TableWindow& from);

// On to the next window; the one left stays loaded, out of sight.
template <class Next>
void GoOn(ScreenFlow& flow, TableWindow& from) {
    flow.Enter<Next>();
    from.hide();
}

// The window ahead prepared for the student's arrival (loaded if need be), then on to the window
// shown: itself, or its introduction first.
template <class Prepared, class Shown = Prepared>
void PrepareAndGoOn(ScreenFlow& flow, TableWindow& from) {
    flow.Load<Prepared>().PrepareEntry(flow.State());
    GoOn<Shown>(flow, from);
}

template <class Note>
void OpenBeside(ScreenFlow& flow, TableWindow& from) {
    flow.Enter<Note>().OpenedBeside(from);
}

// Back to a window as it was left; the window closed goes out of sight after it is shown.
template <class Earlier>
void ShowAgain(ScreenFlow& flow, TableWindow& from) {
    flow.Show<Earlier>();
    from.hide();
}

// The same, the window closed out of sight first.
template <class Earlier>
void HideAndShowAgain(ScreenFlow& flow, TableWindow& from) {
    from.hide();
    flow.Show<Earlier>();
}

void EndOfProgram(ScreenFlow& flow, TableWindow&) { flow.EndProgram(); }

// From the summary back to the overview: every step window stays created, with its state, but
// out of sight.
void BackToOverview(ScreenFlow& flow, TableWindow& from) {
    flow.Hide<EnergyFluenceStep>();
    flow.Hide<SpectrumStep>();
    flow.Hide<ExposureStep>();
    flow.Hide<AirKermaStep>();
    flow.Hide<WaterDoseStep>();
    from.hide();
    flow.Show<OverviewWindow>();
}

struct Route {
    const char* window;       // its name
    Move next = nullptr;      // its forward button
    Move note = nullptr;      // its button that opens a note
    Move closeBox = nullptr;  // its close box, besides discarding it
};

// The route: for each window, where its forward button leads, the note it opens, and what its
// close box returns to.
constexpr Route kRoute[] = {
    {.window = TitleWindow::kName, .next = GoOn<OverviewWindow>, .closeBox = EndOfProgram},
    {.window = OverviewWindow::kName, .next = GoOn<SpectrumIntro>, .closeBox = EndOfProgram},
    {.window = SpectrumIntro::kName,
     .next = GoOn<SpectrumStep>,
     .closeBox = ShowAgain<OverviewWindow>},
    {.window = SpectrumStep::kName,
     .next = GoOn<EnergyFluenceStep>,
     .closeBox = ShowAgain<OverviewWindow>},
    {.window = EnergyFluenceStep::kName,
     .next = PrepareAndGoOn<AirKermaStep, AirKermaIntro>,
     .closeBox = ShowAgain<OverviewWindow>},
    {.window = AirKermaIntro::kName,
     .next = GoOn<AirKermaStep>,
     .note = OpenBeside<KermaUnitsNote>,
     .closeBox = ShowAgain<EnergyFluenceStep>},
    {.window = AirKermaStep::kName,
     .next = PrepareAndGoOn<ExposureStep>,
     .closeBox = HideAndShowAgain<OverviewWindow>},
    {.window = ExposureStep::kName,
     .next = PrepareAndGoOn<WaterDoseStep, WaterDoseIntro>,
     .note = OpenBeside<BasicDataNote>,
     .closeBox = ShowAgain<AirKermaStep>},
    // Its close box goes on, as its button does.
    {.window = WaterDoseIntro::kName, .next = GoOn<WaterDoseStep>, .closeBox = GoOn<WaterDoseStep>},
    {.window = WaterDoseStep::kName,
     .next = PrepareAndGoOn<SummaryWindow>,
     .note = OpenBeside<CoefficientRatioNote>,
     .closeBox = ShowAgain<ExposureStep>},
    {.window = SummaryWindow::kName, .closeBox = BackToOverview},
    // The notes: their own button hides them, their close box discards them.
    {.window = BasicDataNote::kName},
    {.window = KermaUnitsNote::kName},
    {.window = CoefficientRatioNote::kName},
};

const Route& RouteOf(const TableWindow& window) {
    for (const Route& route : kRoute)
        if (window.objectName() == QLatin1String(route.window)) return route;
    qFatal("no route for %s", qPrintable(window.objectName()));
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
    if (!LoadCoefficients()) return;
    Enter<TitleWindow>();
}

void ScreenFlow::EndProgram(int status) { end_(status); }

bool ScreenFlow::LoadCoefficients() {
    CoefficientLoad load = kivora::LoadCoefficients(LocateCoefficientFile(InstalledDataFolder()));
    // The teaching windows speak Japanese.
    coefficientError_.reset();
    if (load.Error) coefficientError_ = WordMessage(*load.Error, Language::Japanese);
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
        // The standard qualities are looked for as the coefficient table is.
        explorer_->SetReferenceQualities(LoadReferenceQualities(
            LocateDataFile(ReferenceQualitiesFileName, InstalledDataFolder())));
    }
    if (const auto& computed = session_.LastComputedConditions())
        explorer_->SetConditions({computed->Conditions, computed->Rectification});
    if (!explorer_->isVisible()) explorer_->show();
    explorer_->raise();
    explorer_->activateWindow();
    return *explorer_;
}

void ScreenFlow::StartExplorer() {
    if (!LoadCoefficients()) return;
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
    const Route& route = RouteOf(window);
    const auto connectMove = [this, &window](void (TableWindow::*request)(), Move move) {
        if (move)
            QObject::connect(&window, request, &window,
                             [this, &window, move] { move(*this, window); });
    };
    connectMove(&TableWindow::nextRequested, route.next);
    connectMove(&TableWindow::noteRequested, route.note);
    QObject::connect(&window, &TableWindow::backRequested, &window, &QWidget::hide);
    QObject::connect(&window, &TableWindow::endRequested, &window, [this] { EndProgram(); });
    QObject::connect(&window, &TableWindow::beamQualityRequested, &window,
                     [this] { ShowBeamQuality(); });
    QObject::connect(&window, &TableWindow::explorerRequested, &window, [this] { ShowExplorer(); });
    QObject::connect(&window, &TableWindow::closed, &window, [this, &window] { Discard(window); });
}

void ScreenFlow::Discard(TableWindow& window) {
    if (const Move move = RouteOf(window).closeBox) move(*this, window);
    windows_.erase(window.objectName());
    window.deleteLater();
}

void ScreenFlow::Present(TableWindow& window) {
    if (!window.isVisible()) window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace kivora
