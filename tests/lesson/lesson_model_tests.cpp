// Presses on the lesson's windows and what the model answers: the steps a face performs, in
// order, and what the model computes and keeps.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "core/QuantityChain.h"
#include "core/Spectrum.h"
#include "core/SummaryConversion.h"
#include "lesson/LessonModel.h"
#include "tests/core/LoadedTable.h"

namespace kivora {
namespace {

using Names = std::vector<std::string>;

// The spectrum window's boxes as the student leaves them; the defaults unless given.
FormInputs Conditions(std::string kv = "100", std::string inherent = "2.5", std::string al = "0",
                      std::string cu = "0", std::string angle = "12") {
    return {
        .texts = {
            {"Text1", kv}, {"Text2", inherent}, {"Text3", al}, {"Text4", cu}, {"Text5", angle}}};
}

std::vector<StepAction> Actions(const Reaction& reaction) {
    std::vector<StepAction> actions;
    for (const LessonStep& step : reaction) actions.push_back(step.action);
    return actions;
}

const LessonStep* First(const Reaction& reaction, StepAction action) {
    const auto found =
        std::find_if(reaction.begin(), reaction.end(),
                     [action](const LessonStep& step) { return step.action == action; });
    return found == reaction.end() ? nullptr : &*found;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class LessonModelTest : public ::testing::Test {
  protected:
    LessonModel model_{testing::LoadedTable()};

    Reaction Press(const char* window, const char* control, const FormInputs& inputs = {}) {
        return model_.Press(window, control, inputs);
    }

    // The chain as a student walks it: each step computed, as far as the summary's preparation.
    void WalkToSummary(const FormInputs& conditions = Conditions()) {
        model_.Load("Form2");
        ASSERT_EQ(Press("Form2", "Command1", conditions).back().action, StepAction::Focus);
        Press("Form12", "Command2");
        model_.Prepare("Form5");
        Press("Form5", "Command1");
        model_.Prepare("Form4");
        Press("Form4", "Command2");
        model_.Prepare("Form7");
        Press("Form7", "Command1");
    }
};

TEST_F(LessonModelTest, CalculatingDrawsTheSpectrumRevealsTheIntegralAndFocusesIt) {
    model_.Load("Form2");
    const Reaction reaction = Press("Form2", "Command1", Conditions("80", "2.5", "1", "0.1"));
    ASSERT_EQ(Actions(reaction),
              (std::vector{StepAction::DrawOutline, StepAction::Reveal, StepAction::Focus}));
    EXPECT_EQ(reaction[0].controls, Names{"Picture3"});
    EXPECT_EQ(reaction[0].quantity, SpectrumQuantity::PhotonFluence);
    EXPECT_GT(reaction[0].plotMax, 0);
    EXPECT_EQ(reaction[0].plotMax, model_.State().PlotMax);
    EXPECT_TRUE(Contains(reaction[1].controls, "Command5"));
    EXPECT_EQ(reaction[2].controls, Names{"Command5"});

    ASSERT_TRUE(model_.LastComputedConditions());
    const SpectrumConditions& kept = model_.LastComputedConditions()->Conditions;
    EXPECT_EQ(kept.TubeVoltage, 80);
    EXPECT_EQ(kept.AddedAluminium, 1);
    EXPECT_EQ(kept.AddedCopper, 0.1);
    EXPECT_EQ(model_.SpectraComputed(), 1u);
    EXPECT_DOUBLE_EQ(model_.State().TotalFluence, ReferenceFluence);
}

// Corrected conditions: each warning, then its box rewritten, and the spectrum computed with the
// corrected values; refused ones: the warnings and nothing computed.
TEST_F(LessonModelTest, CorrectedAndRefusedConditionsWarnBeforeAnythingIsDrawn) {
    const Message maxVoltage{MessageCode::MaxVoltage};
    const struct {
        const char* name;
        FormInputs inputs;
        std::vector<MessageCode> warnings;
        std::vector<std::pair<std::string, std::string>> rewritten;
        bool computed;
    } cases[] = {
        {"too high", Conditions("200"), {MessageCode::MaxVoltage}, {{"Text1", "150"}}, true},
        {"too low", Conditions("20"), {MessageCode::MinVoltage}, {{"Text1", "30"}}, true},
        {"thin inherent",
         Conditions("100", "0.5"),
         {MessageCode::MinInherent},
         {{"Text2", "1"}},
         true},
        {"both corrected",
         Conditions("151", "0"),
         {MessageCode::MaxVoltage, MessageCode::MinInherent},
         {{"Text1", "150"}, {"Text2", "1"}},
         true},
        {"flat target",
         Conditions("100", "2.5", "0", "0", "0"),
         {MessageCode::TargetAngle},
         {},
         false},
        {"negative copper",
         Conditions("100", "2.5", "0", "-1"),
         {MessageCode::NegativeFilter},
         {},
         false},
        {"corrected, then refused",
         Conditions("300", "2.5", "0", "0", "95"),
         {MessageCode::MaxVoltage, MessageCode::TargetAngle},
         {{"Text1", "150"}},
         false},
        {"an empty box reads as 0",
         Conditions(""),
         {MessageCode::MinVoltage},
         {{"Text1", "30"}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LessonModel model(testing::LoadedTable());
        const Reaction reaction = model.Press("Form2", "Command1", c.inputs);
        std::vector<MessageCode> warnings;
        std::vector<std::pair<std::string, std::string>> rewritten;
        for (const LessonStep& step : reaction) {
            if (step.action == StepAction::Warn) warnings.push_back(step.message->Code);
            if (step.action == StepAction::SetText) {
                // A box is rewritten only after the warning that concerns it.
                ASSERT_FALSE(warnings.empty());
                rewritten.emplace_back(step.controls[0], step.text);
            }
        }
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_EQ(rewritten, c.rewritten);
        EXPECT_EQ(First(reaction, StepAction::DrawOutline) != nullptr, c.computed);
        EXPECT_EQ(model.SpectraComputed(), c.computed ? 1u : 0u);
        EXPECT_EQ(model.LastComputedConditions().has_value(), c.computed);
        if (c.computed) {
            EXPECT_LE(model.LastComputedConditions()->Conditions.TubeVoltage, 150);
        } else {
            EXPECT_EQ(model.State().TotalFluence, 0) << "nothing computed";
        }
    }
}

TEST_F(LessonModelTest, WithoutCoefficientsTheSpectrumIsRefused) {
    LessonModel bare;
    const Reaction reaction = bare.Press("Form2", "Command1", Conditions());
    ASSERT_EQ(Actions(reaction), std::vector{StepAction::Warn});
    EXPECT_EQ(reaction[0].message->Code, MessageCode::NoCoefficients);
    EXPECT_FALSE(bare.LastComputedConditions());
}

// The waveform is the option last pressed; calculating computes with it and keeps it.
TEST_F(LessonModelTest, OptionsChooseTheWaveformForTheNextCalculation) {
    model_.Load("Form2");
    EXPECT_TRUE(Press("Form2", "Option9").empty());
    EXPECT_EQ(model_.State().Rectification, Waveform::SinglePhaseFullWave);
    EXPECT_EQ(model_.SpectraComputed(), 0u) << "choosing computes nothing";
    Press("Form2", "Command1", Conditions());
    EXPECT_EQ(model_.LastComputedConditions()->Rectification, Waveform::SinglePhaseFullWave);
    Press("Form2", "Option8");
    EXPECT_EQ(model_.LastComputedConditions()->Rectification, Waveform::SinglePhaseFullWave)
        << "kept until the next calculation";
    // Loading the window afresh (after its close box) starts at constant potential again.
    const Reaction load = model_.Load("Form2");
    EXPECT_EQ(model_.State().Rectification, Waveform::ConstantPotential);
    ASSERT_NE(First(load, StepAction::Check), nullptr);
    EXPECT_EQ(First(load, StepAction::Check)->controls, Names{"Option7"});
}

// Redo: the fill stops, the chart is emptied and set up as loaded, the boxes hold the defaults
// again; the computed spectrum stays.
TEST_F(LessonModelTest, RedoResetsTheWindowButNotTheSpectrum) {
    Press("Form2", "Command1", Conditions("70"));
    const QuantityState before = model_.State();
    const Reaction reaction = Press("Form2", "Command3");
    ASSERT_GE(reaction.size(), 4u);
    EXPECT_EQ(reaction[0].action, StepAction::StopFill);
    EXPECT_EQ(reaction[1].action, StepAction::ClearChart);
    EXPECT_EQ(reaction.back().action, StepAction::FocusEntry);
    std::vector<std::pair<std::string, std::string>> texts;
    for (const LessonStep& step : reaction)
        if (step.action == StepAction::SetText) texts.emplace_back(step.controls[0], step.text);
    EXPECT_EQ(
        texts,
        (std::vector<std::pair<std::string, std::string>>{
            {"Text1", "100"}, {"Text2", "2.5"}, {"Text3", "0"}, {"Text4", "0"}, {"Text5", "12"}}));
    EXPECT_TRUE(model_.State() == before);
}

// The one shape of the four chart steps: computing draws the outline over the chart and reveals
// the integral; integrating fills it, and only once the fill is done shows the total and the
// way on.
TEST_F(LessonModelTest, ChartStepsComputeThenFillThenShowTheirTotal) {
    const struct {
        const char* window;
        const char* compute;
        const char* integrate;
        const char* chart;
        SpectrumQuantity quantity;
        const char* totalBox;  // null: the spectrum's total is the one assumed
        double QuantityState::*total;
        bool gated;  // the integrate and next buttons enabled as they are revealed
    } steps[] = {
        {"Form2", "Command1", "Command5", "Picture3", SpectrumQuantity::PhotonFluence, nullptr,
         nullptr, false},
        {"Form12", "Command2", "Command6", "Picture1", SpectrumQuantity::EnergyFluence, "Text1",
         &QuantityState::TotalEnergyFluence, false},
        {"Form5", "Command1", "Command3", "Picture3", SpectrumQuantity::AirKerma, "Text1",
         &QuantityState::TotalAirKerma, false},
        {"Form7", "Command1", "Command3", "Picture3", SpectrumQuantity::WaterDose, "Text1",
         &QuantityState::TotalWaterDose, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.window);
        const Reaction computed = Press(s.window, s.compute, Conditions("90"));
        ASSERT_FALSE(computed.empty());
        EXPECT_EQ(computed[0].action, StepAction::DrawOutline);
        EXPECT_EQ(computed[0].controls, Names{s.chart});
        EXPECT_EQ(computed[0].quantity, s.quantity);
        EXPECT_EQ(computed[0].plotMax, model_.State().PlotMax);
        EXPECT_EQ(computed[0].plotMax, LargestBin(BinsOf(model_.State(), s.quantity)))
            << "scaled to the quantity just computed";
        EXPECT_TRUE(Contains(computed[1].controls, s.integrate));
        EXPECT_EQ(computed.back().action, s.gated ? StepAction::Enable : StepAction::Focus);
        EXPECT_EQ(computed.back().controls, Names{s.integrate});

        const Reaction integrated = Press(s.window, s.integrate);
        ASSERT_FALSE(integrated.empty());
        EXPECT_EQ(integrated[0].action, StepAction::Fill) << "everything else waits for the fill";
        EXPECT_EQ(integrated[0].controls, Names{s.chart});
        EXPECT_EQ(integrated[0].quantity, s.quantity);
        const LessonStep* total = First(integrated, StepAction::SetText);
        if (s.totalBox) {
            ASSERT_NE(total, nullptr);
            EXPECT_EQ(total->controls, Names{s.totalBox});
            EXPECT_EQ(total->text, FormatScientific(model_.State().*s.total));
            EXPECT_GT(model_.State().*s.total, 0);
        } else {
            EXPECT_EQ(total, nullptr);
        }
        const LessonStep* reveal = First(integrated, StepAction::Reveal);
        ASSERT_NE(reveal, nullptr);
        EXPECT_TRUE(Contains(reveal->controls, "Command4")) << "the way on";
        EXPECT_EQ(integrated.back().action, StepAction::Focus);
        EXPECT_EQ(integrated.back().controls, Names{"Command4"});
        if (s.gated) {
            EXPECT_NE(First(integrated, StepAction::Enable), nullptr);
        }

        if (s.window == std::string("Form5")) model_.Prepare("Form4");
    }
}

TEST_F(LessonModelTest, TheTotalsAreThoseOfTheChainAtTheConditionsTyped) {
    WalkToSummary(Conditions("120", "3", "1", "0.2", "16"));
    QuantityState expected;
    expected.Coefficients = testing::LoadedTable();
    ASSERT_FALSE(ComputeSpectrum(expected, {120, 16, 3, 1, 0.2}));
    ComputeEnergyFluence(expected);
    ComputeAirKerma(expected);
    ComputeExposure(expected);
    ComputeWaterDose(expected);
    EXPECT_TRUE(StoredTotals(model_.State()) == StoredTotals(expected));
}

TEST_F(LessonModelTest, PreparingTheExposureStepWritesKaIntoItsWorkedExample) {
    WalkToSummary();
    const std::string ka = FormatScientific(model_.State().TotalAirKerma);
    const Reaction prepared = model_.Prepare("Form4");
    ASSERT_EQ(prepared.size(), 3u);
    for (const LessonStep& step : prepared) {
        EXPECT_EQ(step.action, StepAction::SetText);
        EXPECT_EQ(step.text, ka);
    }
    const Reaction exposure = Press("Form4", "Command2");
    EXPECT_EQ(exposure[0].text, FormatScientific(model_.State().TotalAirKerma / AirWOverE));
    EXPECT_EQ(exposure.back().controls, Names{"Command1"});
}

// After the summary: the overview, and the steps again with the windows as they were left; each
// preparation starts its step over with the spectrum computed then.
TEST_F(LessonModelTest, SecondPassStartsEachPreparedStepOver) {
    WalkToSummary(Conditions("60"));
    model_.Prepare("Form8");
    const Reaction back = Press("Form8", std::string(kCloseBox).c_str());
    EXPECT_EQ(back.back().move.kind, MoveKind::BackToOverview);

    Press("Form2", "Command1", Conditions("140", "2.5", "2"));
    Press("Form12", "Command2");
    model_.Prepare("Form5");
    Press("Form5", "Command1");
    const Reaction exposure = model_.Prepare("Form4");
    EXPECT_EQ(exposure[0].text, FormatScientific(model_.State().TotalAirKerma));

    const Reaction waterDose = model_.Prepare("Form7");
    const LessonStep* disabled = First(waterDose, StepAction::Disable);
    ASSERT_NE(disabled, nullptr);
    EXPECT_EQ(disabled->controls, (Names{"Command3", "Command4"}));
    const LessonStep* enabled = First(waterDose, StepAction::Enable);
    ASSERT_NE(enabled, nullptr);
    EXPECT_TRUE(Contains(enabled->controls, "Command1"));
    const LessonStep* outline = First(waterDose, StepAction::DrawOutline);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->quantity, SpectrumQuantity::AirKerma);
    EXPECT_EQ(outline->plotMax, LargestBin(model_.State().AirKerma));
    EXPECT_EQ(First(waterDose, StepAction::ClearText)->controls, Names{"Text1"});

    // The way through after a note: the furthest button reached, in the lesson's order.
    const std::vector<const char*> wayThrough = LessonModel::WayThrough("Form7");
    EXPECT_EQ(Names(wayThrough.begin(), wayThrough.end()),
              (Names{"Command1", "Command3", "Command4"}));
}

TEST_F(LessonModelTest, SummaryShowsTheTotalsAndThePhotonFluenceWithItsBeamQuality) {
    WalkToSummary();
    const Reaction prepared = model_.Prepare("Form8");
    ASSERT_GE(prepared.size(), 3u);
    EXPECT_EQ(prepared[0].action, StepAction::Check);
    EXPECT_EQ(prepared[0].controls, Names{"Option1"});
    EXPECT_EQ(prepared[1].action, StepAction::DrawSummary);
    EXPECT_EQ(prepared[1].quantity, SpectrumQuantity::PhotonFluence);
    EXPECT_EQ(prepared[1].plotMax, LargestBin(model_.State().Fluence));
    EXPECT_EQ(prepared[2].action, StepAction::OfferBeamQuality);
    EXPECT_TRUE(prepared[2].flag);

    const auto totals = StoredTotals(model_.State());
    const char* labels[] = {"Label20", "Label21", "Label22", "Label23", "Label24"};
    for (int k = 0; k < SummaryQuantityCount; ++k) {
        const auto shown = std::find_if(prepared.begin(), prepared.end(), [&](const LessonStep& s) {
            return s.action == StepAction::SetText && s.controls[0] == labels[k];
        });
        ASSERT_NE(shown, prepared.end()) << labels[k];
        EXPECT_EQ(shown->text, FormatScientific(totals[k]));
    }
}

// The chart redraws only on its button, with the option chosen then; the beam quality is
// offered beside the photon fluence alone, and without a choice the chart keeps what it shows.
TEST_F(LessonModelTest, SummaryChartDrawsTheChosenQuantityOnItsButton) {
    WalkToSummary();
    model_.Prepare("Form8");
    EXPECT_TRUE(Press("Form8", "Option3").empty());
    const struct {
        std::vector<std::string> checked;
        bool drawn;
        SpectrumQuantity quantity;
        bool offered;
    } cases[] = {
        {{"Option3"}, true, SpectrumQuantity::AirKerma, false},
        {{}, false, {}, false},
        {{"Option1"}, true, SpectrumQuantity::PhotonFluence, true},
        {{}, false, {}, true},
        {{"Option4"}, true, SpectrumQuantity::WaterDose, false},
        {{"Option2"}, true, SpectrumQuantity::EnergyFluence, false},
    };
    for (const auto& c : cases) {
        const Reaction reaction = Press("Form8", "Command1", {.checked = c.checked});
        const LessonStep* draw = First(reaction, StepAction::DrawSummary);
        ASSERT_EQ(draw != nullptr, c.drawn);
        if (draw) {
            EXPECT_EQ(draw->quantity, c.quantity);
            EXPECT_EQ(draw->plotMax, LargestBin(BinsOf(model_.State(), c.quantity)));
            EXPECT_EQ(model_.State().PlotMax, draw->plotMax);
        }
        ASSERT_EQ(reaction.back().action, StepAction::OfferBeamQuality);
        EXPECT_EQ(reaction.back().flag, c.offered);
    }
}

TEST_F(LessonModelTest, EnterInASummaryBoxConvertsEveryTotalInProportion) {
    WalkToSummary();
    const Reaction reaction = Press("Form8", "Text8", {.texts = {{"Text8", "2e-3"}}});
    ASSERT_EQ(reaction.size(), 5u);
    const auto totals = StoredTotals(model_.State());
    const char* boxes[] = {"Text6", "Text7", "Text8", "Text9", "Text10"};
    for (int k = 0; k < SummaryQuantityCount; ++k) {
        EXPECT_EQ(reaction[k].action, StepAction::SetText);
        EXPECT_EQ(reaction[k].controls, Names{boxes[k]});
        // Four significant digits.
        EXPECT_NEAR(ParseNumber(reaction[k].text) / (2e-3 * totals[k] / totals[2]), 1, 5e-4)
            << boxes[k];
    }
    EXPECT_EQ(reaction[2].text, FormatScientific(2e-3));

    // Nothing computed yet: no total to scale by, every other box emptied.
    LessonModel fresh(testing::LoadedTable());
    const Reaction unscaled = fresh.Press("Form8", "Text6", {.texts = {{"Text6", "5"}}});
    ASSERT_EQ(unscaled.size(), 5u);
    EXPECT_EQ(unscaled[0].text, FormatScientific(5));
    for (int k = 1; k < SummaryQuantityCount; ++k) EXPECT_EQ(unscaled[k].text, "") << boxes[k];
}

TEST_F(LessonModelTest, ButtonsThatLeaveAWindowAskForItsMove) {
    const struct {
        const char* window;
        const char* control;
        Move move;
    } cases[] = {
        {"Form14", "Command1", {MoveKind::GoOn, "Form1"}},
        {"Form1", "Command1", {MoveKind::GoOn, "Form9"}},
        {"Form1", "Command2", {MoveKind::EndProgram}},
        {"Form2", "Command4", {MoveKind::GoOn, "Form12"}},
        {"Form2", "Command2", {MoveKind::EndProgram}},
        {"Form12", "Command4", {MoveKind::PrepareAndGoOn, "Form10", "Form5"}},
        {"Form10", "Command2", {MoveKind::OpenBeside, "Form6"}},
        {"Form5", "Command7", {MoveKind::EndProgram}},
        {"Form4", "Command3", {MoveKind::OpenBeside, "Form3"}},
        {"Form4", "Command1", {MoveKind::PrepareAndGoOn, "Form11", "Form7"}},
        {"Form7", "Command5", {MoveKind::OpenBeside, "Form13"}},
        {"Form7", "Command4", {MoveKind::PrepareAndGoOn, "Form8", "Form8"}},
        {"Form8", "Command7", {MoveKind::EndProgram}},
        {"Form3", "Command1", {MoveKind::HideNote}},
        {"Form6", "Command1", {MoveKind::HideNote}},
        {"Form13", "Command1", {MoveKind::HideNote}},
    };
    for (const auto& c : cases) {
        const Reaction reaction = Press(c.window, c.control);
        ASSERT_EQ(reaction.size(), 1u) << c.window << " " << c.control;
        EXPECT_EQ(reaction[0].action, StepAction::Go);
        EXPECT_EQ(reaction[0].move, c.move) << c.window << " " << c.control;
    }
    EXPECT_TRUE(Press("Form1", "Label1").empty()) << "a control that does nothing";
    EXPECT_TRUE(Press("BeamQuality", "Command1").empty()) << "a window the lesson lacks";
}

// A window on its way out stops its fills before its move, so that no fill's steps run on it.
TEST_F(LessonModelTest, CloseBoxesStopTheWindowsFillsFirst) {
    const Reaction reaction = Press("Form7", std::string(kCloseBox).c_str());
    EXPECT_EQ(Actions(reaction),
              (std::vector{StepAction::StopFill, StepAction::StopFill, StepAction::Go}));
    EXPECT_TRUE(Press("Form3", std::string(kCloseBox).c_str()).empty())
        << "a note is only discarded";
}

TEST_F(LessonModelTest, ExposureWorkedExampleLeadsToItsCalculation) {
    const Reaction load = model_.Load("Form4");
    ASSERT_EQ(Actions(load), (std::vector{StepAction::Conceal, StepAction::Conceal}));
    const Reaction ok = Press("Form4", "Command5");
    ASSERT_EQ(Actions(ok), (std::vector{StepAction::Reveal, StepAction::Focus}));
    EXPECT_EQ(ok[0].controls, load[0].controls) << "what loading concealed";
    EXPECT_EQ(ok[1].controls, Names{"Command2"});
}

}  // namespace
}  // namespace kivora
