// The lesson model names the controls it acts on; here every name it can give, for every window,
// is held against the control table the desktop makes the window from: the control is there and
// of a kind the step can act on. And every command button of every window does something.

#include <QtTest>
#include <map>
#include <set>
#include <string>

#include "lesson/LessonModel.h"
#include "screens/flow/WindowCatalogue.h"
#include "tests/screens/ScreenTestBase.h"

using namespace kivora;
using namespace kivora::testing;

namespace {

// What a student leaves in the windows' boxes and options when pressing: the spectrum window's
// defaults, a value in each summary box, the photon fluence chosen.
FormInputs Leaves() {
    return {.texts = {{"Text1", "100"},
                      {"Text2", "2.5"},
                      {"Text3", "0"},
                      {"Text4", "0"},
                      {"Text5", "12"},
                      {"Text6", "1"},
                      {"Text7", "1"},
                      {"Text8", "1"},
                      {"Text9", "1"},
                      {"Text10", "1"}},
            .checked = {"Option1", "Option7"}};
}

// The kinds of control a step can act on.
std::set<ControlKind> KindsFor(StepAction action) {
    using enum ControlKind;
    switch (action) {
        case StepAction::SetText:
        case StepAction::ClearText:
            return {TextBox, Label};
        case StepAction::Check:
            return {OptionButton};
        case StepAction::Focus:
            return {TextBox, CommandButton, OptionButton};
        case StepAction::Enable:
        case StepAction::Disable:
            return {CommandButton, TextBox, OptionButton};
        case StepAction::ClearChart:
        case StepAction::DrawAxes:
        case StepAction::DrawOutline:
        case StepAction::Fill:
        case StepAction::StopFill:
        case StepAction::DrawSummary:
        case StepAction::OfferBeamQuality:
            return {Chart};
        default:
            return {Label, TextBox,     CommandButton, OptionButton, OptionFrame,
                    Shape, PictureArea, Image,         Chart,        Line};
    }
}

}  // namespace

class LessonNamesTest : public ScreenTestBase {
    Q_OBJECT

  private slots:
    void initTestCase() { ScreenTestBase::initTestCase(); }
    void init() { ScreenTestBase::init(); }
    void cleanup() { ScreenTestBase::cleanup(); }

    void everyNamedControlIsInItsTable();
};

void LessonNamesTest::everyNamedControlIsInItsTable() {
    for (const QString& windowName : AllWindowNames()) {
        const std::string window = windowName.toStdString();
        const std::unique_ptr<TableWindow> made = CreateWindowNamed(*flow_, windowName);
        std::map<std::string, ControlKind> kinds;
        for (const ControlRow& row : made->Rows()) kinds[row.name] = row.kind;
        const auto check = [&](const std::string& control, const std::set<ControlKind>& allowed,
                               const std::string& what) {
            const auto found = kinds.find(control);
            QVERIFY2(found != kinds.end(), qPrintable(QString::fromStdString(window + ": " + what +
                                                                             " names " + control)));
            QVERIFY2(allowed.contains(found->second),
                     qPrintable(QString::fromStdString(window + ": " + what + " on " + control)));
        };

        LessonModel model(flow_->State().Coefficients);
        std::vector<std::pair<std::string, Reaction>> reactions = {
            {"loading", model.Load(window)}, {"preparing", model.Prepare(window)}};
        for (const auto& [name, kind] : kinds) {
            Reaction pressed = model.Press(window, name, Leaves());
            if (kind == ControlKind::CommandButton)
                QVERIFY2(!pressed.empty(), qPrintable(QString::fromStdString(window + ": " + name +
                                                                             " does nothing")));
            reactions.emplace_back("pressing " + name, std::move(pressed));
        }
        reactions.emplace_back("the close box", model.Press(window, kCloseBox, Leaves()));
        for (const auto& [what, reaction] : reactions)
            for (const LessonStep& step : reaction)
                for (const std::string& control : step.controls)
                    check(control, KindsFor(step.action),
                          what + " (" + StepActionName(step.action) + ")");

        check(LessonModel::EntryControl(window), KindsFor(StepAction::Focus), "the entry control");
        for (const char* control : LessonModel::WayThrough(window))
            check(control, {ControlKind::CommandButton}, "the way through");
    }
}

QTEST_MAIN(LessonNamesTest)
#include "LessonNamesTest.moc"
