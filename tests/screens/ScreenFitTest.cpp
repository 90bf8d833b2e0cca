// Fitting the windows to a small screen: the factor decided from the screen and the largest
// window, the measurement of the largest window against the windows as the program shows them,
// the user's own scale, and the whole start-up run in a child process on screens of several
// sizes and pixel ratios (the offscreen platform's screen configuration).

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

#include "screens/BeamQualityWindow.h"
#include "screens/FontStandIns.h"
#include "screens/ScreenFit.h"
#include "tests/screens/ScreenTesting.h"

using namespace kivora;
using namespace kivora::testing;

namespace {

// The largest window of the table cases: 1202 × 773 pixels inside the standard frame.
constexpr QSize kLargest(1208, 803);

bool FitsWithin(QSizeF size, QSizeF space) {
    return size.width() <= space.width() && size.height() <= space.height();
}

// The client area of the largest window at that factor with the window manager's frame around
// it; Qt rounds it to whole device pixels, which it fits in whenever it fits unrounded.
QSizeF OnScreen(QSize largestOuter, double factor) {
    return QSizeF(largestOuter - Pixels(kStandardFrame)) * factor + QSizeF(kFrameRoom);
}

QSize SizeFrom(const QByteArray& text) {
    const QList<QByteArray> parts = text.split('x');
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

}  // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { InstallFontStandIns(); }

    void factor_data();
    void factor();
    void everyWindowStaysWithinTheMeasuredLargest();
    void userScaling_data();
    void userScaling();
    void startUp_data();
    void startUp();
};

void ScreenFitTest::factor_data() {
    QTest::addColumn<QSize>("available");  // logical pixels
    QTest::addColumn<double>("ratio");     // device pixels per logical pixel
    QTest::addColumn<double>("expected");

    // A screen of one device pixel per logical pixel cannot show the windows smaller.
    QTest::newRow("1366x768 at ratio 1") << QSize(1366, 768) << 1.0 << 1.0;
    QTest::newRow("1280x800 at ratio 1") << QSize(1280, 800) << 1.0 << 1.0;
    QTest::newRow("1366x728, a panel, at ratio 1") << QSize(1366, 728) << 1.0 << 1.0;
    QTest::newRow("1920x1080 at ratio 1") << QSize(1920, 1080) << 1.0 << 1.0;
    QTest::newRow("3840x2160 at ratio 2: 1920x1080") << QSize(1920, 1080) << 2.0 << 1.0;
    // 680 / 773 = 0.8797
    QTest::newRow("2560x1440 at ratio 2: 1280x720") << QSize(1280, 720) << 2.0 << 0.879;
    QTest::newRow("1920x1080 at ratio 1.5: 1280x720") << QSize(1280, 720) << 1.5 << 0.879;
    // 728 / 773 = 0.9418; 688 / 773 = 0.8900
    QTest::newRow("2732x1536 at ratio 2: 1366x768") << QSize(1366, 768) << 2.0 << 0.941;
    QTest::newRow("1366x728, a panel, at ratio 1.25") << QSize(1366, 728) << 1.25 << 0.89;
    // 990 / 1202 = 0.8236
    QTest::newRow("narrow: the width decides") << QSize(1000, 1000) << 2.0 << 0.823;
    // 560 / 773 = 0.7245: the windows stay larger than the screen.
    QTest::newRow("too small for 0.8") << QSize(1024, 600) << 2.0 << kLeastScale;
    // 0.879 would draw below one device pixel per logical pixel: 1 / 1.1 = 0.9091.
    QTest::newRow("ratio 1.1 allows 0.91") << QSize(1280, 720) << 1.1 << 0.91;
    QTest::newRow("exact fit") << QSize(1212, 813) << 2.0 << 1.0;
    QTest::newRow("a pixel short in height") << QSize(1212, 812) << 2.0 << 0.998;
    QTest::newRow("a pixel short in width") << QSize(1211, 813) << 2.0 << 0.999;
    QTest::newRow("no screen") << QSize() << 2.0 << 1.0;
}

void ScreenFitTest::factor() {
    QFETCH(QSize, available);
    QFETCH(double, ratio);
    QFETCH(double, expected);
    const double factor = ScreenFitFactor(available, ratio, kLargest);
    QCOMPARE(factor, expected);
    if (factor < 1 && factor > LeastFactor(ratio)) {
        // The largest factor that fits, to a thousandth.
        QVERIFY(FitsWithin(OnScreen(kLargest, factor), QSizeF(available)));
        QVERIFY(!FitsWithin(OnScreen(kLargest, factor + 0.001), QSizeF(available)));
    }
}

void ScreenFitTest::everyWindowStaysWithinTheMeasuredLargest() {
    // Measured as the decision measures it: each window created on its own, without its Load
    // handler. Compared with each window as the program loads and shows it.
    const QSize largest = LargestWindowOuterSize();
    RecordedEnd end;
    std::unique_ptr<ScreenFlow> flow = RecordingFlow(end);
    QSize reached;
    for (const QString& name : kAllWindows) {
        FormBase& window = LoadByName(*flow, name);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QSize outer = window.OuterSize();
        QVERIFY2(FitsWithin(QSizeF(outer), QSizeF(largest)),
                 qPrintable(QStringLiteral("%1 is %2 × %3, beyond the measured %4 × %5")
                                .arg(name)
                                .arg(outer.width())
                                .arg(outer.height())
                                .arg(largest.width())
                                .arg(largest.height())));
        reached = reached.expandedTo(outer);
        window.hide();
    }
    QCOMPARE(reached, largest);
    // The beam quality window is laid out by Qt; it too must fit where the largest fits.
    BeamQualityWindow& beamQuality = flow->ShowBeamQuality();
    QVERIFY(QTest::qWaitForWindowExposed(&beamQuality));
    QVERIFY(FitsWithin(QSizeF(beamQuality.size() + Pixels(kStandardFrame)), QSizeF(largest)));
    QCOMPARE(end.count, 0);
    TearDown(flow);
}

void ScreenFitTest::userScaling_data() {
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("expected");

    for (const char* variable :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
          "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI",
          "QT_FONT_DPI"})
        QTest::addRow("%s set", variable) << QByteArray(variable) << QByteArray("1") << true;
    QTest::newRow("empty") << QByteArray("QT_SCALE_FACTOR") << QByteArray() << false;
    QTest::newRow("another Qt variable")
        << QByteArray("QT_QPA_PLATFORMTHEME") << QByteArray("gtk3") << false;
}

void ScreenFitTest::userScaling() {
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(bool, expected);
    QVERIFY(!UserSetsScaling());
    qputenv(variable.constData(), value);
    const bool sets = UserSetsScaling();
    qunsetenv(variable.constData());
    QCOMPARE(sets, expected);
}

void ScreenFitTest::startUp_data() {
    QTest::addColumn<QSize>("screen");  // logical pixels
    QTest::addColumn<double>("ratio");  // device pixels per logical pixel
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("expectedScale");  // "fit": the factor decided, when below 1

    QTest::newRow("1366x768 at ratio 1")
        << QSize(1366, 768) << 1.0 << QStringList() << QByteArray("unset");
    QTest::newRow("3840x2160 at ratio 2: 1920x1080")
        << QSize(1920, 1080) << 2.0 << QStringList() << QByteArray("unset");
    QTest::newRow("2560x1440 at ratio 2: 1280x720")
        << QSize(1280, 720) << 2.0 << QStringList() << QByteArray("fit");
    QTest::newRow("too small for 0.8")
        << QSize(960, 540) << 2.0 << QStringList() << QByteArray("0.8");
    QTest::newRow("ratio 1.1 allows 0.91")
        << QSize(1280, 720) << 1.1 << QStringList() << QByteArray("0.91");
    QTest::newRow("the user's QT_SCALE_FACTOR stands")
        << QSize(1280, 720) << 2.0 << QStringList{"QT_SCALE_FACTOR=1.5"} << QByteArray("1.5");
    QTest::newRow("the user's QT_ENABLE_HIGHDPI_SCALING stands")
        << QSize(1280, 720) << 2.0 << QStringList{"QT_ENABLE_HIGHDPI_SCALING=0"}
        << QByteArray("unset");
}

void ScreenFitTest::startUp() {
    QFETCH(QSize, screen);
    QFETCH(double, ratio);
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, expectedScale);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString configuration = folder.filePath("screens.json");
    QFile file(configuration);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QJsonObject primary{
        {"name", "Primary"},         {"x", 0},           {"y", 0},      {"width", screen.width()},
        {"height", screen.height()}, {"logicalDpi", 96}, {"dpr", ratio}};
    file.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{primary}}}).toJson());
    file.close();

    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + configuration);
    for (const QString& variable : environment)
        variables.insert(variable.section('=', 0, 0), variable.section('=', 1));
    QProcess probe;
    probe.setProcessEnvironment(variables);
    probe.start(QStringLiteral(KIVORA_SCREEN_FIT_PROBE), {});
    QVERIFY2(probe.waitForFinished(60000), "the probe did not end");
    QCOMPARE(probe.exitCode(), 0);
    QMap<QByteArray, QByteArray> said;
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n'))
        if (const qsizetype space = line.indexOf(' '); space > 0)
            said[line.left(space)] = line.mid(space + 1);

    const bool userScale = !environment.isEmpty();
    QCOMPARE(said["decided"], userScale ? "no" : "yes");
    double scale = 1;
    if (!userScale) {
        const double factor = said["factor"].toDouble();
        const QSize measured = SizeFrom(said["measured"]);
        // Measured only where the windows could be drawn smaller.
        QCOMPARE(measured.isEmpty(), LeastFactor(ratio) >= 1);
        if (!measured.isEmpty()) {
            QCOMPARE(factor, ScreenFitFactor(screen, ratio, measured));
            // Drawn smaller, the windows keep their logical sizes.
            QCOMPARE(SizeFrom(said["built"]), measured);
        }
        QCOMPARE(said["scale"],
                 expectedScale == "fit" ? QByteArray::number(factor) : expectedScale);
        if (expectedScale == "fit") QVERIFY(FitsWithin(OnScreen(measured, factor), QSizeF(screen)));
        scale = factor;
    } else {
        QCOMPARE(said["scale"], expectedScale);
        if (expectedScale != "unset") scale = expectedScale.toDouble();
    }
    // Qt applies the scale on top of the screen's own ratio, and never draws below 1.
    const double applied = said["ratio"].toDouble();
    QVERIFY2(std::abs(applied - ratio * scale) < 1e-9, said["ratio"].constData());
    QVERIFY(applied >= 1);
}

QTEST_MAIN(ScreenFitTest)
#include "ScreenFitTest.moc"
