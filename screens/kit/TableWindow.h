#pragma once
// What the fourteen windows share: a fixed size laid out in twips, the frame kinds, the icon,
// the taskbar entry, the button look, the lesson's behaviour (every press goes to the session's
// lesson model, and the window performs its answer: Load, PrepareEntry, Perform), and the signal
// by which a window asks the flow for a move (the flow alone shows, hides and loads windows).

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/LessonModel.h"
#include "screens/kit/ControlTable.h"
#include "screens/kit/FontStandIns.h"
#include "screens/kit/Session.h"
#include "screens/kit/Twips.h"

namespace kivora {

enum class Frame {
    // A fixed frame with a title bar whose only button is the close box. Whether the title bar
    // also shows the icon is the window manager's choice: with a close box Qt always asks for the
    // system menu, which carries the icon.
    Fixed,
    None,  // no frame and no title bar, hence no close box; the window draws its own outline
};

// The outer sizes of the layouts include a standard frame: 3-pixel borders and a 24-pixel title
// bar, 6 × 30 pixels in all. The window manager draws it, at no layout scale.
inline constexpr QSize kStandardFrame(90, 450);  // twips
inline constexpr QSize kStandardFramePixels(6, 30);

struct WindowLayout {
    const char* name;     // object name: the name the window is described by, Form1 to Form14
    const char* caption;  // title bar text
    QSize outer;          // twips, frame and title bar included
    Frame frame = Frame::Fixed;
    QSize outline{};  // twips: the red outline that a window without a frame draws at (15, 15)
    bool inTaskbar = false;
    FontSpec font{kMsPGothic, 9};  // the font of rows that name none
    // The window's controls. The client area is what the outer size leaves, grown to reach the
    // farthest of them.
    ControlTable controls{};
};

class TableWindow : public QWidget {
    Q_OBJECT

  public:
    TableWindow(Session& session, const WindowLayout& layout);

    // Runs once, when the window is created, before it is first shown: the lesson's loading of
    // the window.
    virtual void Load();
    // What the lesson prepares on the window before the student arrives (a move of the route).
    void PrepareEntry();
    // Does what the lesson answered, in order, on the controls of this window: a fill defers the
    // steps after it until its last bar is drawn, a warning until its box is dismissed, and a
    // move is asked of the flow (moveRequested).
    void Perform(Reaction reaction);
    // A press on the control of that name (a button, an option button, Enter in a box that
    // converts, kCloseBox): the lesson's answer, performed.
    void Press(std::string_view control);

    bool HasCloseBox() const { return frame_ != Frame::None; }
    // Twips: the outline a window without a frame draws at (15, 15); empty for the others.
    QSize Outline() const { return outline_; }
    void CentreOnScreen();
    // The window's size on the screen as its layout counts it: with the standard frame when it
    // has a title bar.
    QSize OuterSize() const;

    // The rows the window's controls were made from.
    ControlTable Rows() const { return rows_; }

    // Puts the focus on the control a student uses first on this window. The flow does it when it
    // creates the window and whenever the student comes to it going on (ScreenFlow::Enter), so
    // that no window comes up with the focus on a button that ends the program, nor on one that
    // preparing the window disabled, whatever had the focus when it was left.
    void FocusEntryControl();

    // Makes this window a note opened beside `opener`: once the note is hidden again (by its own
    // button or its close box), the opener, if it is still on the screen, becomes the active
    // window again, with the focus on the control the student uses next there (FocusWayOn), not
    // on the button that opened the note, which Enter would press again.
    void OpenedBeside(TableWindow& opener) { opener_ = &opener; }

    // Puts the focus on the furthest control of the window's way through (the lesson's) that is
    // on the screen and enabled: what the student has reached and uses next. Without a way, the
    // entry control.
    void FocusWayOn();

    // The control of that name, made from the table; asking for one the table lacks is a fault
    // of the program, which stops with a message naming it.
    template <class Control = QWidget>
    Control* Find(const char* name) const {
        auto* control = findChild<Control*>(QString::fromUtf8(name));
        if (!control) MissingControl(name);
        return control;
    }

  signals:
    // A move of the lesson's route, asked by a button or the close box.
    void moveRequested(const kivora::Move& move);
    // The beam quality of the spectrum computed last, from a chart's context menu.
    void beamQualityRequested();
    // The beam explorer, from a chart's context menu.
    void explorerRequested();
    // The close box was used: the window is being discarded; its fills have stopped.
    void closed();

  protected:
    Session& session() const { return session_; }

    // What the student has typed and chosen on this window: every text box's text, and the
    // option buttons chosen.
    FormInputs Inputs() const;
    // The chart menu's beam quality item, on a window that offers it.
    virtual void OfferBeamQuality(bool) {}

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    [[noreturn]] void MissingControl(const char* name) const;
    QWidget* Control(const std::string& name) const { return Find(name.c_str()); }
    void PerformStep(const LessonStep& step);

    Session& session_;
    Frame frame_;
    QSize outline_;
    bool inTaskbar_;
    ControlTable rows_;
    QWidget* entryControl_ = nullptr;
    std::vector<QWidget*> wayThrough_;
    QPointer<TableWindow> opener_;
};

}  // namespace kivora
