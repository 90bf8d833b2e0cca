// Charts are checked on the image the surface keeps. Pixel positions written out as numbers
// are worked by hand for the spectrum chart's inside of 605 × 437 pixels: user x maps to
// x·605/6000 and y to y·437/2500, rounded down (frame: x 1000 → 100, 5500 → 554; y 100 → 17,
// 2100 → 367; a width-2 line covers that pixel and the next).

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "charts/BarFill.h"
#include "charts/ChartSeams.h"
#include "charts/GreekFace.h"
#include "charts/SpectrumChart.h"
#include "tests/charts/ChartTestSupport.h"

using namespace kivora;
using namespace kivora::testing;

namespace {

class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

}  // namespace

class ChartTests : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void imageCoversTheInsideOfTheBorder();
    void placingTheSurfaceAgainKeepsTheDrawing();
    void shapesCoverWholePixelsAtLineWidth_data();
    void shapesCoverWholePixelsAtLineWidth();
    void linesContinueFromTheCurrentPoint();
    void slantedLineJoinsItsEndPixels();
    void clearSurfaceErasesToWhite();
    void farOffAndNaNCoordinatesAreSafe();
    void clipKeepsWhatTheBoxWouldCover();
    void textHasItsTopLeftAtThePointInTheSurfaceFont();

    void axesFrameAndGridLieOnTheirPixels();
    void fluenceCaptionsStartAtTheirPoints();
    void captionWithItsOwnSizeLeavesTheSurfaceFont();
    void axisTextsKeepClearOfTheFrameAndTheEdges_data();
    void axisTextsKeepClearOfTheFrameAndTheEdges();
    void tooWideCaptionIsCondensedInItsPlace();
    void captionLinesAreFittedTogether_data();
    void captionLinesAreFittedTogether();
    void subscriptStandsBetweenItsNeighbours_data();
    void subscriptStandsBetweenItsNeighbours();
    void greekLettersAreSetInTheGreekFace();
    void outlineRisesToTheTopAndEndsBeyondTheFrame();
    void binOneIsNeverDrawn();
    void barReachesTheHeightOfItsValue_data();
    void barReachesTheHeightOfItsValue();
    void adjacentBarsMeetWithoutGap_data();
    void adjacentBarsMeetWithoutGap();
    void barsAppearOneByOneEachPaintedBeforeTheNext();
    void barsFollowThePlotMaxThatHandlersLeave();
    void chartDrawnWhileHiddenIsCompleteWhenShown();
    void destroyingTheChartMidAnimationStopsIt_data();
    void destroyingTheChartMidAnimationStopsIt();
    void fillDrawsOneBarEachTickOfAPreciseTimerAtTheProgramsPace();
    void stoppedFillDrawsNoMoreBarsAndNeverFinishes();
    void fillAskedForWhileFillingIsRefused();
    void unusablePlotMaxLeavesOnlyTheAxes_data();
    void unusablePlotMaxLeavesOnlyTheAxes();
    void farOffHeightsAreCutAtTheFrame_data();
    void farOffHeightsAreCutAtTheFrame();
};

void ChartTests::init() {
    // Most cases need the fill at pace 0.
    SetBarPace({std::chrono::milliseconds(0), {}});
}

void ChartTests::cleanup() {
    RestoreBarPace();
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void ChartTests::imageCoversTheInsideOfTheBorder() {
    ChartWindow chart;  // placed while hidden, so it has had no resize event yet
    QCOMPARE(chart.surface->Image().size(), SpectrumInsideSize);
    QCOMPARE(chart.surface->Image().pixel(0, 0), White);
    QCOMPARE(chart.surface->PixelAt(6000, 2500), QPoint(605, 437));
}

void ChartTests::placingTheSurfaceAgainKeepsTheDrawing() {
    ChartWindow chart;
    chart.surface->FillBox(0, 0, 600, 250, PaletteColour::LightCyan);  // pixels 0–60, 0–43
    chart.surface->setGeometry(24, 16, 700, 500);
    const QImage& image = chart.surface->Image();
    QCOMPARE(image.size(), QSize(696, 496));
    QCOMPARE(image.pixel(60, 43), Cyan);
    QCOMPARE(image.pixel(61, 44), White);
    QCOMPARE(image.pixel(650, 450), White);
}

// Points p = (1000, 1000) → pixel (100, 174) and q = (2000, 1500) → pixel (201, 262).
void ChartTests::shapesCoverWholePixelsAtLineWidth_data() {
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("width");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<int>("pixels");
    for (int w : {1, 2, 3}) {
        const QRect outer(QPoint(100, 174), QPoint(201 + w - 1, 262 + w - 1));
        const QRect inner(QPoint(100 + w, 174 + w), QPoint(201 - 1, 262 - 1));
        const QRect line(QPoint(100, 174), QPoint(201 + w - 1, 174 + w - 1));
        const auto area = [](const QRect& r) { return r.width() * r.height(); };
        QTest::addRow("line, width %d", w) << "line" << w << line << area(line);
        QTest::addRow("box, width %d", w) << "box" << w << outer << area(outer) - area(inner);
        QTest::addRow("filled box, width %d", w) << "fill" << w << outer << area(outer);
        QTest::addRow("point, width %d", w) << "point" << w << QRect(100, 174, w, w) << w * w;
    }
}

void ChartTests::shapesCoverWholePixelsAtLineWidth() {
    QFETCH(QString, shape);
    QFETCH(int, width);
    QFETCH(QRect, bounds);
    QFETCH(int, pixels);
    ChartWindow chart;
    ChartSurface& s = *chart.surface;
    s.SetLineWidth(width);
    if (shape == "line") s.DrawLine(1000, 1000, 2000, 1000, PaletteColour::Black);
    if (shape == "box") s.DrawBox(2000, 1500, 1000, 1000, PaletteColour::Black);
    if (shape == "fill") s.FillBox(1000, 1500, 2000, 1000, PaletteColour::Black);
    if (shape == "point") s.PlotPoint(1000, 1000, PaletteColour::Black);
    const QImage& image = s.Image();
    QCOMPARE(InkBounds(image, image.rect()), bounds);
    QCOMPARE(CountOf(image, Black, image.rect()), pixels);
}

void ChartTests::linesContinueFromTheCurrentPoint() {
    ChartWindow drawn;
    ChartWindow expected;
    ChartSurface& s = *drawn.surface;
    s.SetLineWidth(2);
    s.DrawLine(1000, 500, 2000, 500, PaletteColour::Black);
    s.LineTo(2000, 2000, PaletteColour::LightRed);
    s.PlotPoint(4000, 2000, PaletteColour::Black);
    s.LineTo(5000, 2000, PaletteColour::LightRed);
    s.DrawBox(100, 100, 200, 200, PaletteColour::Grey);  // moves no current point
    s.LineTo(5000, 1000, PaletteColour::LightRed);

    ChartSurface& e = *expected.surface;
    e.SetLineWidth(2);
    e.DrawLine(1000, 500, 2000, 500, PaletteColour::Black);
    e.DrawLine(2000, 500, 2000, 2000, PaletteColour::LightRed);
    e.PlotPoint(4000, 2000, PaletteColour::Black);
    e.DrawLine(4000, 2000, 5000, 2000, PaletteColour::LightRed);
    e.DrawBox(100, 100, 200, 200, PaletteColour::Grey);
    e.DrawLine(5000, 2000, 5000, 1000, PaletteColour::LightRed);
    QCOMPARE(s.Image(), e.Image());
}

// The first segment of every outline: (1000, 2100) → pixel (100, 367) up to
// (1022.5, 1100) → pixel (103, 192).
void ChartTests::slantedLineJoinsItsEndPixels() {
    ChartWindow chart;
    chart.surface->DrawLine(1000, 2100, 1022.5f, 1100, PaletteColour::LightRed);
    const QImage& image = chart.surface->Image();
    QCOMPARE(image.pixel(100, 367), Red);
    QCOMPARE(image.pixel(103, 192), Red);
    QCOMPARE(InkBounds(image, image.rect()), QRect(QPoint(100, 192), QPoint(103, 367)));
    for (int y = 192; y <= 367; ++y)
        QVERIFY2(!ColumnsWith(image, y, Red, 100, 103).isEmpty(), qPrintable(QString::number(y)));
}

void ChartTests::clearSurfaceErasesToWhite() {
    ChartWindow chart;
    DrawFluenceAxes(*chart.surface);
    chart.surface->FillBox(0, 0, 6000, 2500, PaletteColour::LightCyan);
    chart.surface->ClearSurface();
    const QImage& image = chart.surface->Image();
    QCOMPARE(CountOf(image, White, image.rect()), 605 * 437);
}

void ChartTests::farOffAndNaNCoordinatesAreSafe() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float huge = std::numeric_limits<float>::max();
    ChartWindow chart;
    ChartSurface& s = *chart.surface;
    s.SetLineWidth(2);
    QVERIFY(s.DrawnFinite());

    s.DrawLine(nan, 1000, 3000, 1000, PaletteColour::Black);
    s.FillBox(0, 0, nan, 2500, PaletteColour::Black);
    s.PlotPoint(3000, nan, PaletteColour::Black);
    s.LineTo(3000, 1000, PaletteColour::Black);  // from a current point that is not a number
    s.DrawText(nan, 1000, "text");
    s.DrawText(-huge, -huge, "text");
    s.DrawLine(-inf, -inf, -huge, -huge, PaletteColour::Black);
    QCOMPARE(InkBounds(s.Image(), s.Image().rect()), QRect());
    QVERIFY(!s.DrawnFinite());

    // From (3000, 1000) → pixel (302, 174) to the right edge, whatever lies beyond it.
    for (float far : {inf, huge, 1e30f}) {
        s.ClearSurface();
        s.DrawLine(3000, 1000, far, 1000, PaletteColour::Black);
        QCOMPARE(InkBounds(s.Image(), s.Image().rect()), QRect(QPoint(302, 174), QPoint(604, 175)));
        QCOMPARE(s.DrawnFinite(), far != inf);
    }
    s.FillBox(-huge, -inf, inf, huge, PaletteColour::LightCyan);
    QCOMPARE(CountOf(s.Image(), Cyan, s.Image().rect()), 605 * 437);
}

// The box (1000, 100)–(5500, 2100) covers pixels (100, 17)–(554, 367), and a pixel more each way
// at line width 2.
void ChartTests::clipKeepsWhatTheBoxWouldCover() {
    ChartWindow chart;
    ChartSurface& s = *chart.surface;
    const QImage& image = s.Image();
    s.SetClip(1000, 100, 5500, 2100);
    s.SetLineWidth(2);
    s.FillBox(0, 0, 6000, 2500, PaletteColour::LightCyan);
    QCOMPARE(InkBounds(image, image.rect()), QRect(QPoint(100, 17), QPoint(555, 368)));
    QCOMPARE(s.BoxPixels(1000, 100, 5500, 2100, 2), QRect(QPoint(100, 17), QPoint(555, 368)));
    s.SetLineWidth(1);
    s.DrawLine(0, 1000, 6000, 1000, PaletteColour::LightRed);  // row 174
    QCOMPARE(ColumnsWith(image, 174, Red, 0, 604), Range(100, 554));
    s.DrawText(0, 0, "H");  // text is never cut
    QVERIFY(InkBounds(image, QRect(0, 0, 60, 17)).isValid());

    // At twice the size the box covers (201, 34)–(1109, 734), and 3 pixels more each way for
    // the fill, whose 2 pixels have become 4, and 1 more for the line.
    const QImage picture = s.Render(2);
    const QRect box(QPoint(201, 34), QPoint(1112, 737));
    QCOMPARE(CountOf(picture, Cyan, box) + CountOf(picture, Red, box), box.width() * box.height());
    QCOMPARE(CountOf(picture, Cyan, picture.rect()), CountOf(picture, Cyan, box));
    QCOMPARE(ColumnsWith(picture, 349, Red, 0, 1209), Range(201, 1110));

    s.ClearClip();
    s.FillBox(0, 0, 6000, 2500, PaletteColour::LightCyan);
    QCOMPARE(CountOf(image, Cyan, image.rect()), 605 * 437);
}

void ChartTests::textHasItsTopLeftAtThePointInTheSurfaceFont() {
    ChartWindow chart;
    ChartSurface& s = *chart.surface;
    QFont font = s.font();
    font.setPixelSize(40);
    s.setFont(font);
    s.DrawText(3000, 1000, "HH");  // pixel (302, 174)
    const QFontMetrics metrics(font);
    const QImage& image = s.Image();
    const QRect ink = InkBounds(image, image.rect());
    QVERIFY2(ink.left() >= 302 && ink.left() <= 308, qPrintable(QString::number(ink.left())));
    // The capitals start below the line's top by the room left above them for taller glyphs.
    const int capitalTop = 174 + metrics.ascent() - metrics.capHeight();
    QVERIFY2(std::abs(ink.top() - capitalTop) <= 1, qPrintable(QString::number(ink.top())));
    QVERIFY2(std::abs(ink.height() - metrics.capHeight()) <= 1,
             qPrintable(QString::number(ink.height())));
    QVERIFY(ink.width() <= metrics.horizontalAdvance("HH"));
}

void ChartTests::axesFrameAndGridLieOnTheirPixels() {
    ChartWindow chart;
    DrawSpectrumAxes(*chart.surface, {});
    const QImage& image = chart.surface->Image();

    for (int column : {100, 101, 554, 555})  // the tick labels start at row 370
        QCOMPARE(RowsWith(image, column, Black, 0, 369), Range(17, 368));
    for (int row : {17, 18, 367, 368})
        QCOMPARE(ColumnsWith(image, row, Black, 0, 604), Range(100, 555));
    for (const QPoint& outside :
         {QPoint(99, 200), QPoint(556, 200), QPoint(300, 16), QPoint(300, 369)})
        QCOMPARE(image.pixel(outside), White);

    // 14 vertical lines every 300 units from 1300, 9 horizontal every 200 from 300.
    QCOMPARE(ColumnsWith(image, 200, Grey, 102, 553),
             QList<int>({131, 161, 191, 221, 252, 282, 312, 342, 373, 403, 433, 463, 494, 524}));
    QCOMPARE(RowsWith(image, 300, Grey, 19, 366),
             QList<int>({52, 87, 122, 157, 192, 227, 262, 297, 332}));
    QCOMPARE(ColumnsWith(image, 52, Grey, 0, 604), Range(102, 553));

    // Tick labels below the frame and the axis title under them; nothing right of x = 6000.
    QVERIFY(InkBounds(image, QRect(QPoint(100, 370), QPoint(130, 392))).isValid());
    QVERIFY(InkBounds(image, QRect(QPoint(302, 393), QPoint(604, 436))).isValid());
}

void ChartTests::fluenceCaptionsStartAtTheirPoints() {
    ChartWindow chart;
    QFont font = chart.surface->font();
    font.setPixelSize(21);  // SpectrumStep's 15.75 pt
    chart.surface->setFont(font);
    DrawFluenceAxes(*chart.surface);
    const QImage& image = chart.surface->Image();
    // "Relative" (200, 300), "Photon" (230, 500), "Fluence" (230, 700), "φ(E)" (250, 900).
    const QPoint starts[] = {{20, 52}, {23, 87}, {23, 122}, {25, 157}};
    for (const QPoint& start : starts) {
        const QRect ink = InkBounds(image, QRect(start, QPoint(99, start.y() + 34)));
        QVERIFY2(ink.left() >= start.x() && ink.left() <= start.x() + 4,
                 qPrintable(QString("caption at %1: ink from %2").arg(start.y()).arg(ink.left())));
        QVERIFY2(ink.top() >= start.y() && ink.top() <= start.y() + 8,
                 qPrintable(QString("caption at %1: ink from %2").arg(start.y()).arg(ink.top())));
        QCOMPARE(InkBounds(image,
                           QRect(QPoint(0, start.y() - 3), QPoint(start.x() - 1, start.y() + 34))),
                 QRect());
    }
}

void ChartTests::captionWithItsOwnSizeLeavesTheSurfaceFont() {
    ChartWindow chart;
    ChartSurface& s = *chart.surface;
    QFont font = s.font();
    font.setPixelSize(16);
    s.setFont(font);
    DrawSpectrumAxes(s, {{"H", 200, 300, 40}, {"H", 200, 1500}});  // pixels (20, 52), (20, 262)
    QFont large = font;
    large.setPixelSize(40);
    const QImage& image = s.Image();
    QVERIFY(std::abs(InkBounds(image, QRect(20, 52, 80, 60)).height() -
                     QFontMetrics(large).capHeight()) <= 1);
    QVERIFY(std::abs(InkBounds(image, QRect(20, 262, 80, 60)).height() -
                     QFontMetrics(font).capHeight()) <= 1);
    QCOMPARE(s.font().pixelSize(), 16);
}

namespace {

// The y-axis captions of the screens' charts, by the quantity they show.
const std::map<QString, std::vector<AxisCaption>> kCaptions = {
    {"fluence",
     {{"Relative", 200, 300},
      {"Photon", 230, 500},
      {"Fluence", 230, 700},
      {QStringLiteral("φ(E)"), 250, 900}}},
    {"energy fluence",
     {{"Relative", 200, 300},
      {"Energy", 230, 500},
      {"Fluence", 230, 700},
      {QStringLiteral("ψ(E)"), 250, 900}}},
    {"air kerma",
     {{"Relative", 200, 300}, {"Air", 230, 475}, {"Kerma", 230, 650}, {"k(E)", 250, 850}}},
    {"air dose",
     {{"Relative", 200, 300}, {"Air", 230, 475}, {"Dose", 230, 650}, {"dair(E)", 200, 850}}},
    {"water dose",
     {{"Relative", 200, 300},
      {"Water", 230, 475},
      {"Dose", 230, 650},
      {"d      (E)", 120, 850},
      {"water", 280, 900, 13}}},
};

// The stand-in for the charts' "ＭＳ Ｐゴシック", 15.75 pt on the large charts and 9 pt on the
// small ones.
QFont ChartFont(int pixels) {
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(pixels);
    return font;
}

}  // namespace

// The stand-in font is wider than the one the places were chosen for: unfitted, "Relative" and
// "Fluence" reach into the frame's left side on most of these charts.
void ChartTests::axisTextsKeepClearOfTheFrameAndTheEdges_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("captions");
    QTest::newRow("Form2 Picture3") << SpectrumSurfaceSize << 21 << "fluence";
    QTest::newRow("Form12 Picture2") << QSize(369, 265) << 12 << "fluence";
    QTest::newRow("Form12 Picture1") << QSize(609, 385) << 21 << "energy fluence";
    QTest::newRow("Form5 Picture1") << QSize(401, 265) << 12 << "energy fluence";
    QTest::newRow("Form5 Picture3") << QSize(529, 329) << 21 << "air kerma";
    QTest::newRow("Form7 Picture1") << QSize(321, 217) << 12 << "air dose";
    QTest::newRow("Form7 Picture3") << QSize(553, 337) << 21 << "water dose";
    QTest::newRow("narrow") << QSize(401, 329) << 21 << "energy fluence";
}

void ChartTests::axisTextsKeepClearOfTheFrameAndTheEdges() {
    QFETCH(QSize, size);
    QFETCH(int, pixels);
    QFETCH(QString, captions);
    ChartWindow chart(size);
    ChartSurface& s = *chart.surface;
    s.setFont(ChartFont(pixels));
    DrawSpectrumAxes(s, kCaptions.at(captions));
    const QImage& image = s.Image();
    QCOMPARE(InkNearFrameOrEdge(image, FrameIn(image.size(), 2), 2, 1), 0);
    const QImage picture = s.Render(2);
    QCOMPARE(InkNearFrameOrEdge(picture, FrameIn(picture.size(), 4), 4, 2), 0);
}

// On the summary's chart (541 × 285 inside, the frame's left side at column 90) "Fluence" at
// (230, 700) would reach column 97, and "Air" fits as it is.
void ChartTests::tooWideCaptionIsCondensedInItsPlace() {
    const QSize size(545, 289);
    ChartWindow fitted(size);
    fitted.surface->setFont(ChartFont(21));
    DrawSpectrumAxes(*fitted.surface, {{"Fluence", 230, 700}, {"Air", 230, 1500}});
    ChartWindow asGiven(size);
    asGiven.surface->DrawText(230, 700, "Fluence", ChartFont(21));
    asGiven.surface->DrawText(230, 1500, "Air", ChartFont(21));

    const QRect fluence(QPoint(0, 70), QPoint(89, 105));
    const QRect air(QPoint(0, 160), QPoint(89, 190));
    const QRect wide = InkBounds(asGiven.surface->Image(), QRect(0, 70, 120, 36));
    const QRect narrow = InkBounds(fitted.surface->Image(), fluence);
    QVERIFY2(wide.right() >= 90, "the case no longer shows a caption that needs fitting");
    QVERIFY2(narrow.right() <= 86, qPrintable(QString::number(narrow.right())));
    QVERIFY(std::abs(narrow.left() - wide.left()) <= 1);
    QCOMPARE(narrow.top(), wide.top());
    QCOMPARE(narrow.height(), wide.height());
    // "Air", a line of the same caption, is fitted with it.
    QVERIFY(fitted.surface->Image().copy(air) != asGiven.surface->Image().copy(air));
}

// The lines of a caption are set alike, however much one of them alone would need: on the
// summary's chart "Fluence" was once made smaller than "Relative" and "Photon", and the lines
// stood 1 pixel apart. Each of these lines has a letter with an ascender and none a descender,
// so lines set alike have inks of one height; a pixel of room is kept between them.
void ChartTests::captionLinesAreFittedTogether_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("captions");
    QTest::addColumn<QList<int>>("tops");  // the lines' places in pixels, and the next one's
    QTest::newRow("summary, fluence")
        << QSize(545, 289) << 21 << "fluence" << QList<int>{34, 57, 79, 102};
    QTest::newRow("Form12 Picture2")
        << QSize(369, 265) << 12 << "fluence" << QList<int>{31, 52, 73, 94};
}

void ChartTests::captionLinesAreFittedTogether() {
    QFETCH(QSize, size);
    QFETCH(int, pixels);
    QFETCH(QString, captions);
    QFETCH(QList<int>, tops);
    ChartWindow chart(size);
    chart.surface->setFont(ChartFont(pixels));
    DrawSpectrumAxes(*chart.surface, kCaptions.at(captions));
    const QImage& image = chart.surface->Image();
    const int frameLeft = chart.surface->PixelAt(1000, 0).x();
    std::vector<QRect> inks;
    for (int line = 0; line + 1 < tops.size(); ++line)
        inks.push_back(InkBounds(
            image, QRect(QPoint(0, tops[line] - 2), QPoint(frameLeft - 1, tops[line + 1] - 3))));
    for (const QRect& ink : inks)
        QVERIFY2(ink.height() == inks[0].height(),
                 qPrintable(QString("%1 and %2").arg(ink.height()).arg(inks[0].height())));
    for (std::size_t line = 0; line + 1 < inks.size(); ++line)
        QVERIFY2(inks[line].bottom() + 1 < inks[line + 1].top(),
                 qPrintable(QString("line %1 ends at %2, the next begins at %3")
                                .arg(line)
                                .arg(inks[line].bottom())
                                .arg(inks[line + 1].top())));
}

namespace {

// The pixels of `with` that differ from `without`: what was drawn only on the first.
QRect InkAdded(const QImage& with, const QImage& without) {
    QRect added;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) added |= QRect(x, y, 1, 1);
    return added;
}

}  // namespace

// "d_water(E)": the subscript begins after the letter's ink and "(E)" after the subscript's,
// whatever the fonts' widths, with a blank column at least between them (once, "r" ran into "(").
void ChartTests::subscriptStandsBetweenItsNeighbours_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("subscriptPixels");
    QTest::newRow("water dose step") << QSize(553, 337) << 21 << 13;
    QTest::newRow("summary") << QSize(545, 289) << 21 << 13;
    QTest::newRow("small") << QSize(321, 217) << 12 << 8;
}

void ChartTests::subscriptStandsBetweenItsNeighbours() {
    QFETCH(QSize, size);
    QFETCH(int, pixels);
    QFETCH(int, subscriptPixels);
    const std::vector<AxisCaption> lines{{"Relative", 200, 300}, {"Dose", 230, 650}};
    const auto drawn = [&](const char* subscript, const char* rest) {
        ChartWindow chart(size);
        chart.surface->setFont(ChartFont(pixels));
        DrawSpectrumAxes(*chart.surface, lines,
                         {.letter = "d",
                          .subscript = subscript,
                          .rest = rest,
                          .x = 120,
                          .y = 850,
                          .subscriptY = 900,
                          .subscriptPixels = subscriptPixels});
        return chart.surface->Image().copy();
    };
    const QImage letter = drawn("", "");
    const QImage withSubscript = drawn("water", "");
    const QImage whole = drawn("water", "(E)");
    ChartWindow axesOnly(size);
    axesOnly.surface->setFont(ChartFont(pixels));
    DrawSpectrumAxes(*axesOnly.surface, lines);
    const QRect letterInk = InkAdded(letter, axesOnly.surface->Image());
    const QRect subscriptInk = InkAdded(withSubscript, letter);
    const QRect restInk = InkAdded(whole, withSubscript);
    QVERIFY(letterInk.isValid() && subscriptInk.isValid() && restInk.isValid());
    QVERIFY2(
        subscriptInk.left() > letterInk.right() + 1,
        qPrintable(
            QString("d to %1, water from %2").arg(letterInk.right()).arg(subscriptInk.left())));
    QVERIFY2(
        restInk.left() > subscriptInk.right() + 1,
        qPrintable(
            QString("water to %1, (E) from %2").arg(subscriptInk.right()).arg(restInk.left())));
    // Lowered: the subscript's ink reaches below the letter's.
    QVERIFY2(subscriptInk.bottom() > letterInk.bottom(),
             qPrintable(QString("d to row %1, water to row %2")
                            .arg(letterInk.bottom())
                            .arg(subscriptInk.bottom())));
}

// ψ and φ in the charts' Japanese face look alike; in the Greek face they are plainly apart. A
// caption's Greek letter is drawn as that face draws it, the rest as the caption's font does.
void ChartTests::greekLettersAreSetInTheGreekFace() {
    // The ink alone, wherever the line's baseline put it.
    const auto drawn = [](const QString& text, const QFont& font) {
        ChartWindow chart;
        chart.surface->DrawText(1000, 1000, text, font);
        const QImage& image = chart.surface->Image();
        return image.copy(InkBounds(image, image.rect()));
    };
    const QFont font = ChartFont(21);
    QFont greek = font;
    greek.setFamilies(QStringList{QString::fromLatin1(kGreekFace)});
    QCOMPARE(drawn(QStringLiteral("ψ"), font), drawn(QStringLiteral("ψ"), greek));
    QVERIFY(drawn(QStringLiteral("ψ"), font) != drawn(QStringLiteral("φ"), font));
    // "ψ(E)": the letter in the Greek face, "(E)" after it in the caption's own.
    ChartWindow chart;
    chart.surface->DrawText(1000, 1000, QStringLiteral("ψ(E)"), font);
    const QRectF letter = chart.surface->TextInk(1000, 1000, QStringLiteral("ψ"), greek);
    const QRectF whole = chart.surface->TextInk(1000, 1000, QStringLiteral("ψ(E)"), font);
    const QRect ink = InkBounds(chart.surface->Image(), chart.surface->Image().rect());
    // The measured ink is fractional; the drawn one ends in the pixel before its right edge.
    QVERIFY2(std::abs(ink.left() - letter.left()) <= 1.5,
             qPrintable(QString("%1 and %2").arg(ink.left()).arg(letter.left())));
    QVERIFY2(std::abs(ink.right() + 1 - whole.right()) <= 1.5,
             qPrintable(QString("%1 and %2").arg(ink.right()).arg(whole.right())));
    QVERIFY(whole.width() > letter.width());
}

// Bins 2 to 99 at half of PlotMax, bin 100 at PlotMax, bins 101 to 150 at half again, the rest
// at 0. Bin 100 rises at x = 2492.5 (column 251) and falls at 2507.5 (column 252); bin 150
// falls to the base at 3257.5 (column 328); the last step ends at 5507.5 (column 555).
void ChartTests::outlineRisesToTheTopAndEndsBeyondTheFrame() {
    ChartWindow chart;
    QuantityState state;
    for (int i = 2; i <= 150; ++i) state.Fluence[i] = 0.5;
    state.Fluence[100] = 1;
    state.PlotMax = 1;
    DrawStepOutline(*chart.surface, SpectrumQuantity::PhotonFluence, state.Fluence, state.PlotMax);
    const QImage& image = chart.surface->Image();

    // Half height: y = 1100, row 192; the riser of bin 100 meets the frame's top (rows 17–18).
    QCOMPARE(RowsWith(image, 251, Red, 0, 436), Range(19, 193));
    QCOMPARE(RowsWith(image, 253, Red, 0, 436), Range(19, 193));
    QCOMPARE(image.pixel(251, 16), White);
    QCOMPARE(ColumnsWith(image, 192, Red, 104, 250), Range(104, 250));

    // From bin 151 on the outline lies on the base line under the frame; only its last
    // 7.5 units show, as column 556 right of the frame.
    QCOMPARE(CountOf(image, Red, QRect(QPoint(330, 0), QPoint(604, 366))), 0);
    QCOMPARE(RowsWith(image, 556, Red, 0, 436), QList<int>({367, 368}));
    QCOMPARE(image.pixel(557, 367), White);
    QCOMPARE(CountOf(image, Red, QRect(QPoint(0, 369), QPoint(604, 436))), 0);
}

void ChartTests::binOneIsNeverDrawn() {
    ChartWindow chart;
    QuantityState state;
    state.Fluence[1] = 1;
    state.PlotMax = 1;
    BarRecorder recorder;
    DrawStepOutline(*chart.surface, SpectrumQuantity::PhotonFluence, state.Fluence, state.PlotMax);
    QVERIFY(FillAndWait(*chart.surface, SpectrumQuantity::PhotonFluence, state));
    const QImage& image = chart.surface->Image();
    const QRect aboveBase(QPoint(0, 0), QPoint(604, 366));
    QCOMPARE(CountOf(image, Red, aboveBase), 0);
    QCOMPARE(CountOf(image, Cyan, aboveBase), 0);
    QCOMPARE(recorder.Bars(), 299);
}

// Bin 100 (x 2492.5 to 2507.5, columns 251–252) alone holds a value; PlotMax is 1. Its bar is
// looked at in the pause after it, in column 252, before bin 101 shares that column.
void ChartTests::barReachesTheHeightOfItsValue_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::newRow("PlotMax, y = 100") << 1.0 << 17 << 367;
    QTest::newRow("above PlotMax, cut at the top side") << 1.5 << 17 << 367;
    QTest::newRow("half, y = 1100") << 0.5 << 192 << 367;
    QTest::newRow("zero, on the base line") << 0.0 << 367 << 367;
    QTest::newRow("negative, cut at the base line") << -0.1 << 367 << 367;
    QTest::newRow("not a number, on the base line")
        << std::numeric_limits<double>::quiet_NaN() << 367 << 367;
}

void ChartTests::barReachesTheHeightOfItsValue() {
    QFETCH(double, value);
    QFETCH(int, top);
    QFETCH(int, bottom);
    ChartWindow chart;
    QuantityState state;
    state.Fluence[100] = value;
    state.PlotMax = 1;
    QList<int> rows;
    BarRecorder recorder([&](int bar) {
        if (bar == 100) rows = RowsWith(chart.surface->Image(), 252, Cyan, 0, 436);
    });
    FillAndWait(*chart.surface, SpectrumQuantity::PhotonFluence, state);
    QCOMPARE(rows, Range(top, bottom));
}

// Charts of the other screens: AirKermaStep's 6015 × 3975 twips, WaterDoseStep's 4815 × 3255 and
// 8295 × 5055, where a bin is narrower than a pixel, and a wide one of 2.5 pixels a bin.
void ChartTests::adjacentBarsMeetWithoutGap_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("Form2 Picture3") << SpectrumSurfaceSize;
    QTest::newRow("Form5 Picture1") << QSize(401, 265);
    QTest::newRow("Form7 Picture1") << QSize(321, 217);
    QTest::newRow("Form7 Picture3") << QSize(553, 337);
    QTest::newRow("wide") << QSize(1004, 300);
}

void ChartTests::adjacentBarsMeetWithoutGap() {
    QFETCH(QSize, size);
    ChartWindow chart(size);
    ChartSurface& s = *chart.surface;
    const QuantityState state = FlatSpectrum(0.5, 1);
    DrawFluenceAxes(s);
    FillAndWait(s, SpectrumQuantity::PhotonFluence, state);
    const QImage& image = s.Image();
    const int row = s.PixelAt(0, 1600).y();  // between the bar tops and the base
    // Bar 2 may start under the frame's left side, which is two pixels wide.
    const int first = std::max(s.PixelAt(BinLeft(2), 0).x(), s.PixelAt(1000, 0).x() + 2);
    const int frameRight = s.PixelAt(5500, 0).x();
    // Left of the bars the outline's first, slanted segment crosses the row.
    QCOMPARE(ColumnsWith(image, row, Cyan, first, image.width() - 1), Range(first, frameRight - 1));
}

void ChartTests::barsAppearOneByOneEachPaintedBeforeTheNext() {
    ChartWindow chart;
    chart.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart.window.get()));
    ChartSurface& s = *chart.surface;
    PaintCounter counter;
    s.installEventFilter(&counter);
    const QuantityState state = FlatSpectrum(0.5, 1);
    const int row = s.PixelAt(0, 1600).y();
    const int first = s.PixelAt(BinLeft(2), 0).x();

    QStringList problems;
    int paintsBefore = counter.paints;
    BarRecorder recorder([&](int bar) {
        const QList<int> cyan = ColumnsWith(s.Image(), row, Cyan, 0, 604);
        const QList<int> expected = Range(first, s.PixelAt(BinRight(bar), 0).x());
        if (cyan != expected)
            problems << QString("after bar %1: cyan from %2 to %3")
                            .arg(bar)
                            .arg(cyan.value(0))
                            .arg(cyan.value(cyan.size() - 1));
        // The event loop runs between bars: the bar before this one is on the screen.
        if (bar > 2 && counter.paints == paintsBefore)
            problems << QString("bar %1 not painted before bar %2").arg(bar - 1).arg(bar);
        paintsBefore = counter.paints;
    });
    FillAndWait(s, SpectrumQuantity::PhotonFluence, state);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 5).join("; ")));
    QCOMPARE(recorder.Bars(), 299);
}

// A handler run inside the animation computes another quantity, which sets PlotMax to half of
// what it was: from then on the bars reach twice as high.
void ChartTests::barsFollowThePlotMaxThatHandlersLeave() {
    ChartWindow chart;
    QuantityState state = FlatSpectrum(0.5, 1);
    BarRecorder recorder([&](int bar) {
        if (bar == 150) state.PlotMax = 0.5;
    });
    FillAndWait(*chart.surface, SpectrumQuantity::PhotonFluence, state);
    const QImage& image = chart.surface->Image();
    QCOMPARE(RowsWith(image, 252, Cyan, 19, 366), Range(192, 366));  // bin 100, x = 2500
    QCOMPARE(RowsWith(image, 404, Cyan, 19, 366), Range(19, 366));   // bin 201, x = 4015
}

void ChartTests::chartDrawnWhileHiddenIsCompleteWhenShown() {
    ChartWindow chart;
    ChartSurface& s = *chart.surface;
    const QuantityState state = FlatSpectrum(0.5, 1);
    DrawFluenceAxes(s);
    DrawStepOutline(s, SpectrumQuantity::PhotonFluence, state.Fluence, state.PlotMax);
    FillAndWait(s, SpectrumQuantity::PhotonFluence, state);
    QVERIFY(!chart.window->isVisible());
    const QImage drawn = s.Image().copy();
    QCOMPARE(drawn.pixel(300, 300), Cyan);

    const auto shownInside = [&s] {
        return s.grab()
            .toImage()
            .convertToFormat(QImage::Format_RGB32)
            .copy(QRect(QPoint(ChartSurface::BorderWidth, ChartSurface::BorderWidth),
                        SpectrumInsideSize));
    };
    chart.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart.window.get()));
    QCOMPARE(s.size(), SpectrumSurfaceSize);
    QCOMPARE(shownInside(), drawn);

    chart.window->hide();
    chart.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart.window.get()));
    s.repaint();
    QCOMPARE(shownInside(), drawn);
}

void ChartTests::destroyingTheChartMidAnimationStopsIt_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("fromHandler");
    QTest::newRow("window deleted in the pause") << "window" << false;
    QTest::newRow("chart deleted in the pause") << "chart" << false;
    QTest::newRow("window deleted by a handler") << "window" << true;
    QTest::newRow("chart deleted by a handler") << "chart" << true;
    QTest::newRow("window closed, deleted on close") << "close" << false;
}

// Bar 50 is followed by the deletion: in its pause, or by a handler that runs when input is
// processed after bar 51. A window deleted on close goes when events are processed after bar
// 51 as well. The sanitized build shows that nothing touches the freed chart.
void ChartTests::destroyingTheChartMidAnimationStopsIt() {
    QFETCH(QString, what);
    QFETCH(bool, fromHandler);
    ChartWindow chart;
    chart.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart.window.get()));
    const QuantityState state = FlatSpectrum(0.5, 1);
    const auto destroy = [&] {
        if (what == "window") {
            chart.window.reset();
        } else if (what == "close") {
            chart.window->setAttribute(Qt::WA_DeleteOnClose);
            chart.window.release()->close();
        } else {
            delete chart.surface.data();
        }
    };
    BarRecorder recorder([&](int bar) {
        if (bar != 50) return;
        if (fromHandler)
            QMetaObject::invokeMethod(qApp, destroy, Qt::QueuedConnection);
        else
            destroy();
    });
    QVERIFY(!FillAndWait(*chart.surface, SpectrumQuantity::PhotonFluence, state));
    QVERIFY(chart.surface.isNull());
    QCOMPARE(recorder.Bars(), 49);
}

// The pace is decided by the fill's timer: repeating and precise, at kBarInterval, one bar each
// tick, 299 ticks in all. Checked on the timer and its ticks rather than on a clock, so that a
// loaded machine cannot fail it; bench/fill_bench.cpp measures the time a fill takes.
void ChartTests::fillDrawsOneBarEachTickOfAPreciseTimerAtTheProgramsPace() {
    RestoreBarPace();
    ChartWindow chart;
    ChartSurface& s = *chart.surface;
    const QuantityState state = FlatSpectrum(0.5, 1);
    bool finished = false;
    QVERIFY(StartBarFill(s, SpectrumQuantity::PhotonFluence, state, [&] { finished = true; }));
    const QList<QTimer*> timers = s.findChildren<QTimer*>();
    QCOMPARE(timers.size(), 1);
    QTimer& timer = *timers.front();
    QVERIFY(timer.isActive());
    QVERIFY(!timer.isSingleShot());
    QCOMPARE(timer.timerType(), Qt::PreciseTimer);
    QCOMPARE(timer.intervalAsDuration(), std::chrono::milliseconds(kBarInterval));
    // Slow enough for a class to follow the integral being built up, and no slower.
    const auto nominal = 299 * timer.intervalAsDuration();
    QVERIFY(nominal >= std::chrono::milliseconds(1000) &&
            nominal <= std::chrono::milliseconds(2000));

    // The handler that started the fill has returned; the bars come only with the ticks. What
    // runs after each bar sees the ticks before the one that drew it (the count follows the
    // fill's own handler on the timer).
    int ticks = 0;
    QList<int> bars, ticksBefore;
    SetBarPace({CurrentBarPace().interval, [&](int bar) {
                    bars << bar;
                    ticksBefore << ticks;
                }});
    connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    QTRY_VERIFY_WITH_TIMEOUT(finished, 60000);
    QCOMPARE(ticks, 299);
    QList<int> expectedBars, expectedTicks;
    for (int bar = 2; bar <= BinCount; ++bar) {
        expectedBars << bar;
        expectedTicks << bar - 2;
    }
    QCOMPARE(bars, expectedBars);
    QCOMPARE(ticksBefore, expectedTicks);
}

// The redo of the spectrum step stops the fill: the bars drawn stay, none is added, and what the
// window would do once the fill is complete never runs.
void ChartTests::stoppedFillDrawsNoMoreBarsAndNeverFinishes() {
    ChartWindow chart;
    ChartSurface& s = *chart.surface;
    const QuantityState state = FlatSpectrum(0.5, 1);
    BarRecorder recorder([&](int bar) {
        if (bar == 100) StopBarFill(s);
    });
    bool finished = false;
    QVERIFY(StartBarFill(s, SpectrumQuantity::PhotonFluence, state, [&] { finished = true; }));
    QCOMPARE(FillsRunning(), 1);
    QTRY_VERIFY(!IsFilling(s));
    QCOMPARE(FillsRunning(), 0);
    QTest::qWait(20);
    QVERIFY(!finished);
    QCOMPARE(recorder.Bars(), 99);
    const int row = s.PixelAt(0, 1600).y();
    const QList<int> cyan = ColumnsWith(s.Image(), row, Cyan, 0, 604);
    QCOMPARE(cyan.last(), s.PixelAt(BinRight(100), 0).x());
    // Stopping a chart that is not filling does nothing.
    StopBarFill(s);
    QVERIFY(!finished);
}

// A second request on a chart that is filling (its button pressed again) leaves the running fill
// alone: it ends once, after its 299 bars.
void ChartTests::fillAskedForWhileFillingIsRefused() {
    ChartWindow chart;
    ChartSurface& s = *chart.surface;
    const QuantityState state = FlatSpectrum(0.5, 1);
    int finishes = 0;
    int refused = 0;
    BarRecorder recorder([&](int bar) {
        if (bar % 50 == 0)
            refused +=
                !StartBarFill(s, SpectrumQuantity::PhotonFluence, state, [&] { ++finishes; });
    });
    QVERIFY(StartBarFill(s, SpectrumQuantity::PhotonFluence, state, [&] { ++finishes; }));
    QTRY_COMPARE(finishes, 1);
    QCOMPARE(refused, 6);
    QCOMPARE(recorder.Bars(), 299);
    QVERIFY(!IsFilling(s));
}

void ChartTests::unusablePlotMaxLeavesOnlyTheAxes_data() {
    QTest::addColumn<double>("plotMax");
    QTest::newRow("0") << 0.0;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    QTest::newRow("minus infinite") << -std::numeric_limits<double>::infinity();
}

void ChartTests::unusablePlotMaxLeavesOnlyTheAxes() {
    QFETCH(double, plotMax);
    ChartWindow chart;
    const QuantityState state = FlatSpectrum(0.5, plotMax);
    DrawFluenceAxes(*chart.surface);
    const QImage axes = chart.surface->Image().copy();
    QCOMPARE(axes.pixel(131, 200), Grey);
    DrawStepOutline(*chart.surface, SpectrumQuantity::PhotonFluence, state.Fluence, state.PlotMax);
    FillAndWait(*chart.surface, SpectrumQuantity::PhotonFluence, state);
    QCOMPARE(chart.surface->Image(), axes);
}

// Bins 100 to 110 hold the value; their outline rises at x = 2492.5 (columns 251–252) and falls
// at 2657.5 (columns 267–268), and the bars fill columns 251 to 267. Scaled by a PlotMax that
// makes them far taller than the frame (or far below its base line), bars and outline are cut
// at the frame: the frame's lines cover rows 17–18 and 367–368 (at twice the size 34–37 and
// 734–737), and nothing shows above or below them.
void ChartTests::farOffHeightsAreCutAtTheFrame_data() {
    QTest::addColumn<double>("plotMax");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("above");  // whether the bins lie above the frame rather than below
    QTest::newRow("tiny PlotMax") << 1e-300 << 1.0 << true;
    QTest::newRow("value times 2000 overflows") << 1e-300 << 1e306 << true;
    QTest::newRow("subnormal PlotMax") << 5e-324 << 1.0 << true;
    QTest::newRow("infinite value") << 1.0 << std::numeric_limits<double>::infinity() << true;
    QTest::newRow("stale PlotMax, three times over") << 1.0 << 3.0 << true;
    QTest::newRow("far below the base") << 1e-300 << -1.0 << false;
    QTest::newRow("negative tiny PlotMax") << -1e-300 << 1.0 << false;
}

void ChartTests::farOffHeightsAreCutAtTheFrame() {
    QFETCH(double, plotMax);
    QFETCH(double, value);
    QFETCH(bool, above);
    ChartWindow chart;
    ChartSurface& s = *chart.surface;
    QuantityState state;
    for (int i = 100; i <= 110; ++i) state.Fluence[i] = value;
    state.PlotMax = plotMax;
    const auto drawnOutside = [](const QImage& image, int frameTop, int frameBottom) {
        const QRect over(QPoint(0, 0), QPoint(image.width() - 1, frameTop - 1));
        const QRect under(QPoint(0, frameBottom + 1),
                          QPoint(image.width() - 1, image.height() - 1));
        return CountOf(image, Red, over) + CountOf(image, Cyan, over) + CountOf(image, Red, under) +
               CountOf(image, Cyan, under);
    };
    const auto axesIntact = [&s] {
        const QImage& image = s.Image();
        return image.pixel(131, 200) == Grey && image.pixel(300, 52) == Grey &&
               image.pixel(100, 17) == Black && image.pixel(555, 368) == Black &&
               image.pixel(260, 17) == Black && image.pixel(260, 368) == Black;
    };

    DrawFluenceAxes(s);
    DrawStepOutline(s, SpectrumQuantity::PhotonFluence, state.Fluence, state.PlotMax);
    QCOMPARE(drawnOutside(s.Image(), 17, 368), 0);
    QCOMPARE(ColumnsWith(s.Image(), 19, Red, 0, 604),
             above ? QList<int>({251, 252, 267, 268}) : QList<int>());
    QVERIFY(axesIntact());

    QList<int> barRows;
    BarRecorder recorder([&](int bar) {
        if (bar == 110) barRows = RowsWith(s.Image(), 260, Cyan, 0, 436);
    });
    FillAndWait(s, SpectrumQuantity::PhotonFluence, state);
    // Before the frame is drawn again, the bars stop at its lines' outer rows.
    QCOMPARE(barRows, above ? Range(17, 367) : QList<int>({367}));
    QCOMPARE(drawnOutside(s.Image(), 17, 368), 0);
    QCOMPARE(RowsWith(s.Image(), 260, Cyan, 0, 436), above ? Range(19, 366) : QList<int>());
    QVERIFY(axesIntact());
    QCOMPARE(drawnOutside(s.Render(2), 34, 737), 0);
}

QTEST_MAIN(ChartTests)
#include "chart_tests.moc"
