#pragma once
// What the fourteen windows share: a fixed size laid out in twips, the frame kinds, the icon,
// the taskbar entry, the button look, the Load handler that the flow runs, and the signals by
// which a window asks the flow for a move (the flow alone shows, hides and loads windows).

#include <QAbstractButton>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <initializer_list>
#include <vector>

#include "screens/kit/ControlTable.h"
#include "screens/kit/FontStandIns.h"
#include "screens/kit/Session.h"
#include "screens/kit/Twips.h"

namespace kivora {

// Controls that a window reveals or conceals together.
using ControlGroup = std::vector<QWidget*>;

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

    // Runs once, when the window is created, before it is first shown.
    virtual void Load() {}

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

    // Puts the focus on the furthest control of the window's way through (SetWayThrough) that is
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
    // The window's forward button: on to the next window.
    void nextRequested();
    // The window's button that opens its note.
    void noteRequested();
    // A note's own button: the note goes out of sight.
    void backRequested();
    // A button that ends the program.
    void endRequested();
    // The beam quality of the spectrum computed last, from a chart's context menu.
    void beamQualityRequested();
    // The beam explorer, from a chart's context menu.
    void explorerRequested();
    // The close box was used: the window is being discarded; its fills have stopped.
    void closed();

  protected:
    Session& session() const { return session_; }

    // The controls of those names, as one group that the window reveals or conceals together.
    ControlGroup Group(std::initializer_list<const char*> names) const;
    static void Reveal(const ControlGroup& group);
    static void Conceal(const ControlGroup& group);

    template <class Window>
    void OnClick(QAbstractButton* button, void (Window::*handler)()) {
        connect(button, &QAbstractButton::clicked, static_cast<Window*>(this), handler);
    }
    // The control that FocusEntryControl() focuses.
    void SetEntryControl(QWidget* control) { entryControl_ = control; }
    // The buttons a student presses on this window, in the order of its work; each is revealed
    // or enabled once the one before has done its part.
    void SetWayThrough(std::initializer_list<QWidget*> controls) { wayThrough_ = controls; }

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    [[noreturn]] void MissingControl(const char* name) const;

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
