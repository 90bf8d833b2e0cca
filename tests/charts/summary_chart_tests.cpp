// The summary's chart, checked on the image its surface keeps, on a surface of the summary's
// size (8175 × 4335 twips): pixel positions are found with PixelAt rather than worked by hand.

#include <QApplication>
#include <QFontMetricsF>
#include <QtTest>
#include <cmath>
#include <limits>

#include "charts/ChartSeams.h"
#include "charts/SummaryChart.h"
#include "tests/charts/ChartTestSupport.h"

using namespace kivora;
using namespace kivora::testing;

Q_DECLARE_METATYPE(kivora::SpectrumQuantity)

namespace {

const QSize SummarySurfaceSize(545, 289);

Bins& ArrayOf(QuantityState& state, SpectrumQuantity quantity) {
    switch (quantity) {
        case SpectrumQuantity::PhotonFluence:
            return state.Fluence;
        case SpectrumQuantity::EnergyFluence:
            return state.EnergyFluence;
        case SpectrumQuantity::AirKerma:
            return state.AirKerma;
        case SpectrumQuantity::WaterDose:
            break;
    }
    return state.WaterDose;
}

constexpr SpectrumQuantity kQuantities[] = {
    SpectrumQuantity::PhotonFluence, SpectrumQuantity::EnergyFluence, SpectrumQuantity::AirKerma,
    SpectrumQuantity::WaterDose};

// Each array of its own magnitude: bins 2 to 250 at half of its peak, the peak in three bins of
// its own around bin 50, 100, 150 or 200 (in the order above), so that the middle one's column
// lies clear of the outline's risers.
struct FourSpectra {
    FourSpectra() {
        const double peaks[] = {4e6, 3e7, 2e-9, 5e-9};
        for (int q = 0; q < 4; ++q) {
            Bins& bins = ArrayOf(state, kQuantities[q]);
            for (int i = 2; i <= 250; ++i) bins[i] = peaks[q] / 2;
            for (int i = PeakBin(q) - 1; i <= PeakBin(q) + 1; ++i) bins[i] = peaks[q];
            peak[q] = peaks[q];
        }
        state.PlotMax = 123;  // whatever the step before left
    }
    static int PeakBin(int q) { return 50 * (q + 1); }
    QuantityState state;
    double peak[4];
};

// The first row of each run of rows that hold ink left of the frame, where the y-axis
// captions stand.
QList<int> CaptionLineTops(const ChartSurface& surface, const QImage& image) {
    const int right = surface.PixelAt(1000, 0).x() - 1;
    const int bottom = surface.PixelAt(0, 2100).y();
    QList<int> tops;
    bool inRun = false;
    for (int y = 0; y < bottom; ++y) {
        const bool ink = InkBounds(image, QRect(QPoint(0, y), QPoint(right, y))).isValid();
        if (ink && !inRun) tops << y;
        inRun = ink;
    }
    return tops;
}

// The summary's chart of one quantity in the stand-in for its 15.75 pt font.
ChartWindow SummaryChartIn21Pixels(SpectrumQuantity quantity) {
    ChartWindow chart(SummarySurfaceSize);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(21);
    chart.surface->setFont(font);
    FourSpectra spectra;
    DrawSummarySpectrum(*chart.surface, spectra.state, quantity);
    return chart;
}

}  // namespace

class SummaryChartTests : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void eachQuantityIsScaledToItsOwnLargestBin_data();
    void eachQuantityIsScaledToItsOwnLargestBin();
    void thinRedOutlineLiesOverTheBars();
    void binOneSetsTheScaleThoughItIsNotDrawn();
    void earlierDrawingIsCleared();
    void noPositiveBinLeavesTheAxesAndFrame_data();
    void noPositiveBinLeavesTheAxesAndFrame();
    void captionLinesStandAtTheirHeights_data();
    void captionLinesStandAtTheirHeights();
    void waterDoseSubscriptIsSmallAndLeavesTheFontAt16Points();
    void textsKeepClearOfTheFrameAndTheEdges_data();
    void textsKeepClearOfTheFrameAndTheEdges();
    void tickLabelsKeepClearOfTheAxisTitle_data();
    void tickLabelsKeepClearOfTheAxisTitle();
};

void SummaryChartTests::eachQuantityIsScaledToItsOwnLargestBin_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("photon fluence") << 0;
    QTest::newRow("energy fluence") << 1;
    QTest::newRow("air kerma") << 2;
    QTest::newRow("water dose") << 3;
}

// The chosen array's peak reaches the frame's top and its other bins half way; the peaks of
// the other arrays leave no trace.
void SummaryChartTests::eachQuantityIsScaledToItsOwnLargestBin() {
    QFETCH(int, index);
    ChartWindow chart(SummarySurfaceSize);
    ChartSurface& s = *chart.surface;
    FourSpectra spectra;
    DrawSummarySpectrum(s, spectra.state, kQuantities[index]);
    QCOMPARE(spectra.state.PlotMax, spectra.peak[index]);

    const QImage& image = s.Image();
    const int underTop = s.PixelAt(0, 100).y() + 2;  // first row under the 2-pixel frame
    const int base = s.PixelAt(0, 2100).y();
    for (int q = 0; q < 4; ++q) {
        const int column = s.PixelAt(1000 + 15 * FourSpectra::PeakBin(q), 0).x();
        const QList<int> cyan = RowsWith(image, column, Cyan, 0, image.height() - 1);
        if (q == index) {
            QCOMPARE(cyan, Range(underTop, base - 1));
        } else {
            QCOMPARE(cyan.value(0), s.PixelAt(0, 1100).y() + 1);
            QCOMPARE(cyan.last(), base - 1);
        }
    }
}

// Across the middle of a bin: one red row at the bin's height, the bar's cyan from just under
// it down to the frame's base line.
void SummaryChartTests::thinRedOutlineLiesOverTheBars() {
    ChartWindow chart(SummarySurfaceSize);
    ChartSurface& s = *chart.surface;
    FourSpectra spectra;
    DrawSummarySpectrum(s, spectra.state, SpectrumQuantity::PhotonFluence);
    const QImage& image = s.Image();
    const int column = s.PixelAt(1000 + 15 * 120, 0).x();
    const int half = s.PixelAt(0, 1100).y();
    QCOMPARE(RowsWith(image, column, Red, 0, image.height() - 1), QList<int>({half}));
    QCOMPARE(RowsWith(image, column, Cyan, 0, image.height() - 1),
             Range(half + 1, s.PixelAt(0, 2100).y() - 1));
}

void SummaryChartTests::binOneSetsTheScaleThoughItIsNotDrawn() {
    ChartWindow chart(SummarySurfaceSize);
    ChartSurface& s = *chart.surface;
    QuantityState state;
    state.AirKerma[1] = 4;
    for (int i = 2; i <= BinCount; ++i) state.AirKerma[i] = 1;
    DrawSummarySpectrum(s, state, SpectrumQuantity::AirKerma);
    QCOMPARE(state.PlotMax, 4.0);
    const QImage& image = s.Image();
    const QList<int> cyan = RowsWith(image, s.PixelAt(3000, 0).x(), Cyan, 0, image.height() - 1);
    QCOMPARE(cyan.value(0), s.PixelAt(0, 1600).y() + 1);  // a quarter of the way up
}

void SummaryChartTests::earlierDrawingIsCleared() {
    ChartWindow chart(SummarySurfaceSize);
    ChartSurface& s = *chart.surface;
    FourSpectra spectra;
    s.FillBox(0, 0, 6000, 2500, PaletteColour::Black);
    DrawSummarySpectrum(s, spectra.state, SpectrumQuantity::WaterDose);
    DrawSummarySpectrum(s, spectra.state, SpectrumQuantity::PhotonFluence);
    const QImage& image = s.Image();
    QCOMPARE(image.pixel(s.PixelAt(50, 50)), White);
    // Nothing is left of the water dose peak in bin 200 above the fluence's half height.
    const int column = s.PixelAt(1000 + 15 * 200, 0).x();
    QCOMPARE(RowsWith(image, column, Cyan, 0, s.PixelAt(0, 1100).y()), QList<int>());
}

void SummaryChartTests::noPositiveBinLeavesTheAxesAndFrame_data() {
    QTest::addColumn<double>("value");
    QTest::newRow("all zero") << 0.0;
    QTest::newRow("all negative") << -1.0;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
}

// Exactly the empty photon fluence chart, and PlotMax at 0, whatever it held before.
void SummaryChartTests::noPositiveBinLeavesTheAxesAndFrame() {
    QFETCH(double, value);
    ChartWindow chart(SummarySurfaceSize);
    ChartSurface& s = *chart.surface;
    QuantityState state;
    for (int i = 1; i <= BinCount; ++i) state.Fluence[i] = value;
    state.PlotMax = 5;
    DrawSummarySpectrum(s, state, SpectrumQuantity::PhotonFluence);
    QCOMPARE(state.PlotMax, 0.0);

    ChartWindow reference(SummarySurfaceSize);
    reference.surface->ClearSurface();
    DrawFluenceAxes(*reference.surface);
    QCOMPARE(s.Image(), reference.surface->Image());
    QCOMPARE(s.Image().pixel(s.PixelAt(1300, 1000)), Grey);
}

void SummaryChartTests::captionLinesStandAtTheirHeights_data() {
    QTest::addColumn<SpectrumQuantity>("quantity");
    QTest::addColumn<QList<int>>("tops");  // user units
    QTest::newRow("photon fluence")
        << SpectrumQuantity::PhotonFluence << QList<int>({300, 500, 700, 900});
    QTest::newRow("energy fluence")
        << SpectrumQuantity::EnergyFluence << QList<int>({300, 500, 700, 900});
    // "Air" and "Kerma" stand higher than the fluence charts' second and third lines.
    QTest::newRow("air kerma") << SpectrumQuantity::AirKerma << QList<int>({300, 475, 650, 900});
}

// On a tall surface with a small font, so that the lines stand apart: each line's ink begins
// a little below the point its caption is written at.
void SummaryChartTests::captionLinesStandAtTheirHeights() {
    QFETCH(SpectrumQuantity, quantity);
    QFETCH(QList<int>, tops);
    ChartWindow chart(QSize(1204, 1204));
    ChartSurface& s = *chart.surface;
    QFont font = s.font();
    font.setPixelSize(12);
    s.setFont(font);
    QuantityState state;
    DrawSummarySpectrum(s, state, quantity);
    const QList<int> inkTops = CaptionLineTops(s, s.Image());
    QCOMPARE(inkTops.size(), tops.size());
    for (int line = 0; line < tops.size(); ++line) {
        const int at = s.PixelAt(0, tops[line]).y();
        QVERIFY2(inkTops[line] >= at && inkTops[line] <= at + 4,
                 qPrintable(QString("line %1 written at row %2, ink from row %3")
                                .arg(line + 1)
                                .arg(at)
                                .arg(inkTops[line])));
    }
}

// "D(E)" in the surface's font with "water" between at 10 pt (13 px); then the surface's
// font is 16 pt (21 px), whatever it was, so a later chart writes as one drawn at 21 px does.
void SummaryChartTests::waterDoseSubscriptIsSmallAndLeavesTheFontAt16Points() {
    ChartWindow chart(SummarySurfaceSize);
    ChartSurface& s = *chart.surface;
    QFont font = s.font();
    font.setPixelSize(16);
    s.setFont(font);
    QuantityState state;
    DrawSummarySpectrum(s, state, SpectrumQuantity::WaterDose);
    QCOMPARE(s.font().pixelSize(), 21);

    const QImage& image = s.Image();
    const QPoint d = s.PixelAt(120, 850);
    const QPoint sub = s.PixelAt(280, 900);
    QFont large = font;
    QFont small = font;
    small.setPixelSize(13);
    // "D", then "water" a blank column or more after its ink and lowered, then "(E)".
    const int letterRight =
        d.x() + int(std::ceil(QFontMetricsF(large).tightBoundingRect("D").right()));
    const QRect capital =
        InkBounds(image, QRect(d, QPoint(letterRight, d.y() + QFontMetrics(large).ascent() - 1)));
    QVERIFY2(std::abs(capital.height() - QFontMetrics(large).capHeight()) <= 1,
             qPrintable(QString("D %1 px high").arg(capital.height())));
    const int subscriptRight = capital.right() + 3 + QFontMetrics(small).horizontalAdvance("water");
    const QRect subscript = InkBounds(
        image, QRect(QPoint(capital.right() + 1, sub.y()), QPoint(subscriptRight, d.y() + 40)));
    QVERIFY(subscript.isValid());
    QVERIFY2(subscript.left() > capital.right() + 1 && subscript.bottom() > capital.bottom(),
             qPrintable(
                 QString("subscript ink from %1, %2").arg(subscript.left()).arg(subscript.top())));
    QVERIFY2(subscript.height() <= QFontMetrics(small).ascent(),
             qPrintable(QString("subscript %1 px high").arg(subscript.height())));

    FourSpectra spectra;
    DrawSummarySpectrum(s, spectra.state, SpectrumQuantity::PhotonFluence);
    ChartWindow reference(SummarySurfaceSize);
    QFont at21 = font;
    at21.setPixelSize(21);
    reference.surface->setFont(at21);
    DrawSummarySpectrum(*reference.surface, spectra.state, SpectrumQuantity::PhotonFluence);
    QCOMPARE(s.Image(), reference.surface->Image());
}

void SummaryChartTests::textsKeepClearOfTheFrameAndTheEdges_data() {
    eachQuantityIsScaledToItsOwnLargestBin_data();
}

// In the stand-in for the summary's "ＭＳ Ｐゴシック" 15.75 pt, "Relative", "Photon", "Energy" and
// "Fluence" would reach into the frame's left side (column 90), and "150" stands right under the
// frame's lower right corner: every text keeps clear of the frame and of the surface's edges,
// as drawn and in the picture drawn again at twice the size.
void SummaryChartTests::textsKeepClearOfTheFrameAndTheEdges() {
    QFETCH(int, index);
    const ChartWindow chart = SummaryChartIn21Pixels(kQuantities[index]);
    ChartSurface& s = *chart.surface;
    const QImage& image = s.Image();
    QCOMPARE(InkNearFrameOrEdge(image, FrameIn(image.size(), 2), 2, 1), 0);
    const QImage picture = s.Render(2);
    QCOMPARE(InkNearFrameOrEdge(picture, FrameIn(picture.size(), 4), 4, 2), 0);
}

void SummaryChartTests::tickLabelsKeepClearOfTheAxisTitle_data() {
    eachQuantityIsScaledToItsOwnLargestBin_data();
}

// On the summary's short chart the axis title stands just below "100" and "150": in their
// columns, below the frame, the first run of rows with ink is the tick label alone, no taller
// than its font.
void SummaryChartTests::tickLabelsKeepClearOfTheAxisTitle() {
    QFETCH(int, index);
    const ChartWindow chart = SummaryChartIn21Pixels(kQuantities[index]);
    ChartSurface& s = *chart.surface;
    const QImage& image = s.Image();
    const QRect frame = FrameIn(image.size(), 2);
    const auto column = [&image](double x) { return int(x * image.width() / 6000); };
    for (const auto& [from, to] : {std::pair{3900, 4300}, std::pair{5400, 5900}}) {
        int first = -1;
        int last = -1;
        for (int y = frame.bottom() + 1; y < image.height(); ++y) {
            bool ink = false;
            for (int x = column(from); x < std::min(column(to), image.width()); ++x)
                ink = ink || image.pixel(x, y) != White;
            if (ink && first < 0) first = y;
            if (ink) last = y;
            if (!ink && first >= 0) break;
        }
        QVERIFY(first >= 0);
        QVERIFY2(last - first + 1 <= 21, qPrintable(QString::number(last - first + 1)));
    }
}

QTEST_MAIN(SummaryChartTests)
#include "summary_chart_tests.moc"
