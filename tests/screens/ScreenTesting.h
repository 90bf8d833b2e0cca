#pragma once
// What the screen tests share: a flow whose end is recorded instead of ending the process, and
// the check that a test leaves no window behind.

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <map>
#include <memory>

#include "ChartSeams.h"
#include "Form1.h"
#include "Form10.h"
#include "Form11.h"
#include "Form12.h"
#include "Form13.h"
#include "Form14.h"
#include "Form2.h"
#include "Form3.h"
#include "Form4.h"
#include "Form5.h"
#include "Form6.h"
#include "Form7.h"
#include "Form8.h"
#include "Form9.h"
#include "ScreenFlow.h"

namespace kivora::testing {

struct RecordedEnd {
    int count = 0;
    bool drawingHaltedFirst = false;
};

inline std::unique_ptr<ScreenFlow> RecordingFlow(RecordedEnd& end) {
    return std::make_unique<ScreenFlow>([&end] {
        ++end.count;
        end.drawingHaltedFirst = DrawingHalted();
    });
}

// Destroys the flow and everything it created, then fails the test if any top-level window is
// left over.
inline void TearDown(std::unique_ptr<ScreenFlow>& flow) {
    flow.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResumeDrawing();
    QStringList left;
    for (QWidget* widget : QApplication::topLevelWidgets()) left << widget->objectName();
    QVERIFY2(left.isEmpty(), qPrintable("windows left: " + left.join(", ")));
}

inline const QStringList kAllWindows = {"Form1",  "Form2",  "Form3",  "Form4", "Form5",
                                        "Form6",  "Form7",  "Form8",  "Form9", "Form10",
                                        "Form11", "Form12", "Form13", "Form14"};

template <class Form>
FormBase& LoadAs(ScreenFlow& flow) {
    return flow.Load<Form>();
}

// Creates the window of that name as the flow does (its Load handler runs); it stays hidden.
inline FormBase& LoadByName(ScreenFlow& flow, const QString& name) {
    static const std::map<QString, FormBase& (*)(ScreenFlow&)> loaders = {
        {"Form1", &LoadAs<Form1>},   {"Form2", &LoadAs<Form2>},   {"Form3", &LoadAs<Form3>},
        {"Form4", &LoadAs<Form4>},   {"Form5", &LoadAs<Form5>},   {"Form6", &LoadAs<Form6>},
        {"Form7", &LoadAs<Form7>},   {"Form8", &LoadAs<Form8>},   {"Form9", &LoadAs<Form9>},
        {"Form10", &LoadAs<Form10>}, {"Form11", &LoadAs<Form11>}, {"Form12", &LoadAs<Form12>},
        {"Form13", &LoadAs<Form13>}, {"Form14", &LoadAs<Form14>}};
    return loaders.at(name)(flow);
}

inline QPushButton* Button(const QWidget* window, const QString& name) {
    return window ? window->findChild<QPushButton*>(name) : nullptr;
}

}  // namespace kivora::testing
