// The coefficient table read at start: one that cannot be read is reported before any window is
// shown, and the program ends.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "screens/explorer/ExplorerTranslation.h"
#include "tests/screens/ScreenTestBase.h"

using namespace kivora;
using namespace kivora::testing;

namespace {

QStringList VisibleWindows() {
    QStringList visible;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible()) visible << widget->objectName();
    return visible;
}

}  // namespace

class StartUpTableTest : public ScreenTestBase {
    Q_OBJECT

  public:
    StartUpTableTest() : ScreenTestBase({.warning = false}) {}

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tableAtStart_data();
    void tableAtStart();
    void errorInTheLanguageOfWhatStarts();

  private:
    QByteArray table_;  // the whole table of the build directory
    QString savedDirectory_;
    std::unique_ptr<QTemporaryDir> directory_;
    QStringList visibleAtError_;
};

void StartUpTableTest::initTestCase() {
    ScreenTestBase::initTestCase();
    QFile file("Mus2018.dat");
    QVERIFY(file.open(QIODevice::ReadOnly));
    table_ = file.readAll();
}

// A fresh working directory, where the flow looks for the table first.
void StartUpTableTest::init() {
    ScreenTestBase::init();
    visibleAtError_.clear();
    duringError_ = [this] { visibleAtError_ = VisibleWindows(); };
    savedDirectory_ = QDir::currentPath();
    directory_ = std::make_unique<QTemporaryDir>();
    QVERIFY(directory_->isValid());
    QVERIFY(QDir::setCurrent(directory_->path()));
}

void StartUpTableTest::cleanup() {
    ScreenTestBase::cleanup();
    QDir::setCurrent(savedDirectory_);
    directory_.reset();
}

void StartUpTableTest::tableAtStart_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<bool>("readable");
    QTest::newRow("whole") << true << table_ << true;
    QTest::newRow("missing") << false << QByteArray() << false;
    QTest::newRow("empty") << true << QByteArray() << false;
    QTest::newRow("cut short") << true << table_.left(table_.size() / 2) << false;
    QTest::newRow("not a table") << true << QByteArray("not a table\n") << false;
}

void StartUpTableTest::tableAtStart() {
    QFETCH(bool, present);
    QFETCH(QByteArray, table);
    QFETCH(bool, readable);
    if (present) {
        QFile file("Mus2018.dat");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(table);
    }

    flow_->Start();

    if (readable) {
        QCOMPARE(errors_, QStringList());
        QCOMPARE(end_.count, 0);
        QCOMPARE(VisibleWindows(), QStringList{"Form14"});
        QVERIFY(flow_->State().Coefficients);
        return;
    }
    QCOMPARE(errors_.size(), 1);
    QVERIFY2(errors_[0].contains("Mus2018.dat"), qPrintable(errors_[0]));
    QCOMPARE(visibleAtError_, QStringList());
    QCOMPARE(end_.count, 1);
    QVERIFY2(end_.status != 0, "a program that cannot go on must not report success");
    QVERIFY(!flow_->Window("Form14"));
    QVERIFY(flow_->CoefficientError() == errors_[0].toStdString());
    QVERIFY(!flow_->State().Coefficients);
}

// Under an English locale the explorer started alone words a table it cannot read in English;
// the teaching windows, which speak Japanese only, word it in Japanese.
void StartUpTableTest::errorInTheLanguageOfWhatStarts() {
    QFile file("Mus2018.dat");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a table\n");
    file.close();
    InstallExplorerTranslation(QLocale(QLocale::English, QLocale::UnitedKingdom));
    struct JapaneseAgain {
        ~JapaneseAgain() { InstallExplorerTranslation(QLocale(QLocale::Japanese, QLocale::Japan)); }
    } japaneseAgain;
    QCOMPARE(ExplorerLanguage(), Language::English);

    flow_->StartExplorer();
    QCOMPARE(errors_.size(), 1);
    QVERIFY2(errors_[0].startsWith("Cannot read the "), qPrintable(errors_[0]));
    QVERIFY2(errors_[0].contains("Mus2018.dat"), qPrintable(errors_[0]));

    flow_->Start();
    QCOMPARE(errors_.size(), 2);
    QVERIFY2(errors_[1].contains("を読み込めません。"), qPrintable(errors_[1]));
}

QTEST_MAIN(StartUpTableTest)
#include "StartUpTableTest.moc"
