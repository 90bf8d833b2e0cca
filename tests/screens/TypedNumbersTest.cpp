// What the spectrum window does with odd text typed into each of its five condition boxes: every
// text reads as the number reading defines it, then gives either a clear warning or a sound
// spectrum; never a crash, a frozen window, a non-finite value in the state or a stray outline.

#include <QLineEdit>
#include <QPointer>
#include <cmath>
#include <numeric>

#include "charts/ChartSurface.h"
#include "core/NumberText.h"
#include "core/Spectrum.h"
#include "screens/windows/SpectrumStep.h"
#include "tests/screens/ScreenTestBase.h"

using namespace kivora;
using namespace kivora::testing;

namespace {

const QRgb Red = qRgb(255, 0, 0);

// The odd texts, each with the value the number reading gives it.
struct TypedText {
    const char* tag;
    QString text;
    double value;
};

const double Infinity = std::numeric_limits<double>::infinity();

const std::vector<TypedText>& OddTexts() {
    static const std::vector<TypedText> texts = {
        {"1e400", "1e400", Infinity},
        {"-1e400", "-1e400", -Infinity},
        {"1e-400", "1e-400", 0},
        {"0x10", "0x10", 0},
        {"full-width 100", "１００", 100},
        {"full-width 120kV", "１２０ｋＶ", 120},
        {"point", ".", 0},
        {"minus", "-", 0},
        {"+.e5", "+.e5", 0},
        {"10000 digits", QString(10000, '1'), Infinity},
        {"1 000", "1 000", 1000},
    };
    return texts;
}

// What the calculate button leads to: the warnings in order, the typed box's text afterwards
// (empty: as typed) and whether a spectrum was computed and drawn.
struct Outcome {
    QStringList warnings;
    QString boxAfter;
    bool computed;
};

Outcome Computed() { return {{}, {}, true}; }
Outcome Rejected(const char* warning) { return {{warning}, {}, false}; }
Outcome Corrected(const char* warning, const char* replacement) {
    return {{warning}, replacement, true};
}

// One box's outcome for each of OddTexts(), in that order.
struct BoxCase {
    const char* box;
    std::vector<Outcome> outcomes;
};

std::vector<BoxCase> BoxCases() {
    const Outcome toMax = Corrected(MaxVoltageWarning, "150");
    const Outcome toMin = Corrected(MinVoltageWarning, "30");
    const Outcome angle = Rejected(TargetAngleWarning);
    const Outcome toOneMm = Corrected(MinInherentWarning, "1");
    const Outcome opaque = Rejected(OpaqueFilterWarning);
    const Outcome negative = Rejected(NegativeFilterWarning);
    const Outcome ok = Computed();
    // Columns: 1e400, -1e400, 1e-400, 0x10, １００, １２０ｋＶ, ".", "-", "+.e5", 10000 digits, 1
    // 000.
    return {
        {"Text1", {toMax, toMin, toMin, toMin, ok, ok, toMin, toMin, toMin, toMax, toMax}},
        {"Text5", {angle, angle, angle, angle, angle, angle, angle, angle, angle, angle, angle}},
        {"Text2",
         {opaque, toOneMm, toOneMm, toOneMm, ok, ok, toOneMm, toOneMm, toOneMm, opaque, ok}},
        {"Text3", {opaque, negative, ok, ok, ok, ok, ok, ok, ok, opaque, ok}},
        {"Text4", {opaque, negative, ok, ok, ok, ok, ok, ok, ok, opaque, ok}},
    };
}

bool AllFinite(const Bins& bins) {
    return std::all_of(bins.begin(), bins.end(), [](double v) { return std::isfinite(v); });
}

// Red pixels inside the chart's frame and outside it. The outline's 2-pixel pen may stand out of
// the frame's corner by its width.
std::pair<int, int> RedInsideAndOutsideFrame(ChartSurface& chart) {
    const QImage& image = chart.Image();
    const QRect frame =
        QRect(chart.PixelAt(1000, 100), chart.PixelAt(5500, 2100)).adjusted(-2, -2, 2, 2);
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == Red) ++(frame.contains(x, y) ? inside : outside);
    return {inside, outside};
}

}  // namespace

class TypedNumbersTest : public ScreenTestBase {
    Q_OBJECT

  public:
    TypedNumbersTest() : ScreenTestBase({.end = false, .error = false}) {}

  private slots:
    void init();
    void oddTextsReadAsDefined_data();
    void oddTextsReadAsDefined();
    void oddTextInEachBox_data();
    void oddTextInEachBox();
};

void TypedNumbersTest::init() {
    ScreenTestBase::init();
    QVERIFY(flow_->LoadCoefficients(Language::Japanese));  // as the flow's start reads it
}

void TypedNumbersTest::oddTextsReadAsDefined_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    for (const TypedText& typed : OddTexts()) QTest::newRow(typed.tag) << typed.text << typed.value;
}

// The window reads its boxes through a QString: the value must survive that round trip too.
void TypedNumbersTest::oddTextsReadAsDefined() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(ParseNumber(text.toStdString()), value);
}

void TypedNumbersTest::oddTextInEachBox_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QString>("boxAfter");
    QTest::addColumn<bool>("computed");
    for (const BoxCase& box : BoxCases())
        for (std::size_t i = 0; i < OddTexts().size(); ++i) {
            const TypedText& typed = OddTexts()[i];
            const Outcome& outcome = box.outcomes.at(i);
            QTest::addRow("%s %s", box.box, typed.tag)
                << box.box << typed.text << typed.value << outcome.warnings
                << (outcome.boxAfter.isEmpty() ? typed.text : outcome.boxAfter) << outcome.computed;
        }
}

void TypedNumbersTest::oddTextInEachBox() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(QStringList, warnings);
    QFETCH(QString, boxAfter);
    QFETCH(bool, computed);
    QPointer<SpectrumStep> window = &flow_->Show<SpectrumStep>();
    auto* typedInto = window->findChild<QLineEdit*>(box);
    QVERIFY(typedInto);
    typedInto->setText(text);
    QCOMPARE(typedInto->text(), text);  // the whole text fits the box
    // The spectrum of the defaults with the typed box's value as the number reading gives it.
    SpectrumConditions conditions;
    (box == "Text1"   ? conditions.TubeVoltage
     : box == "Text5" ? conditions.TargetAngle
     : box == "Text2" ? conditions.InherentFiltration
     : box == "Text3" ? conditions.AddedAluminium
                      : conditions.AddedCopper) = value;
    QuantityState expected = flow_->State();
    const ValidatedConditions validated = ValidateConditions(conditions);
    if (!validated.Rejection) ComputeSpectrum(expected, validated.Conditions);

    QTest::mouseClick(window->findChild<QPushButton*>("Command1"), Qt::LeftButton);

    QVERIFY2(window && window->isVisible(), "the window is still there");
    QCOMPARE(warnings_, warnings);
    QCOMPARE(typedInto->text(), boxAfter);
    const QuantityState& state = flow_->State();
    QVERIFY(AllFinite(state.Fluence));
    QVERIFY(std::isfinite(state.PlotMax));
    QVERIFY(std::isfinite(state.NormFactor));
    const auto [inside, outside] =
        RedInsideAndOutsideFrame(*window->findChild<ChartSurface*>("Picture3"));
    QCOMPARE(outside, 0);
    QCOMPARE(window->findChild<QWidget*>("Command5")->isVisible(), computed);
    if (computed) {
        QVERIFY2(inside > 0, "an outline is drawn");
        QVERIFY(state.PlotMax > 0);
        QVERIFY(state.Fluence == expected.Fluence);
        const double total = std::accumulate(state.Fluence.begin() + 1, state.Fluence.end(), 0.0);
        QVERIFY2(std::abs(total - 1e8) < 1, qPrintable(QString::number(total)));
    } else {
        QCOMPARE(inside, 0);
    }

    // The window goes on working: the defaults compute afterwards.
    typedInto->setText(box == "Text1"   ? "100"
                       : box == "Text5" ? "12"
                       : box == "Text2" ? "2.5"
                                        : "0");
    window->findChild<QLineEdit*>("Text1")->setText("100");
    window->findChild<QLineEdit*>("Text2")->setText("2.5");
    warnings_.clear();
    QTest::mouseClick(window->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QCOMPARE(warnings_, QStringList());
    QVERIFY(window->findChild<QWidget*>("Command5")->isVisible());
}

QTEST_MAIN(TypedNumbersTest)
#include "TypedNumbersTest.moc"
