#pragma once
// What the fourteen windows share: a fixed size laid out in twips, the frame kinds, the icon,
// the taskbar entry, the button look, and the Load and Unload handlers that the screen flow runs.

#include <QPoint>
#include <QSize>
#include <QWidget>

#include "Twips.h"

class QFont;
class QPushButton;

namespace kivora {

class ScreenFlow;

enum class Frame {
    // A fixed frame with a title bar whose only button is the close box. Whether the title bar
    // also shows the icon is the window manager's choice: with a close box Qt always asks for the
    // system menu, which carries the icon.
    Fixed,
    None,  // no frame and no title bar, hence no close box; the window draws its own outline
};

struct FormLayout {
    const char* name;     // object name, Form1 to Form14
    const char* caption;  // title bar text
    QSize outer;          // twips, frame and title bar included
    Frame frame = Frame::Fixed;
    // Twips: the right and bottom edges of the farthest controls of the window's layout, where
    // they lie beyond the client area that the outer size leaves; the client area grows to them.
    QPoint reach{};
    QSize outline{};  // twips: the red outline that a window without a frame draws at (15, 15)
    bool inTaskbar = false;
};

class FormBase : public QWidget {
    Q_OBJECT

  public:
    FormBase(ScreenFlow& flow, const FormLayout& layout);

    // Runs once, when the window is created, before it is first shown.
    virtual void Load() {}
    // Runs when the user closes the window with its close box; the window is discarded after it.
    virtual void Unload() {}

    bool HasCloseBox() const { return frame_ != Frame::None; }
    void CentreOnScreen();

  protected:
    ScreenFlow& flow() const { return flow_; }

    template <class Control>
    Control* Add(const char* name, TwipRect place) {
        auto* control = new Control(this);
        control->setObjectName(QString::fromUtf8(name));
        control->setGeometry(Pixels(place));
        return control;
    }
    QPushButton* AddButton(const char* name, const char* caption, TwipRect place,
                           const QFont& font);

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QSize OuterSize() const;

    ScreenFlow& flow_;
    Frame frame_;
    QSize outline_;
    bool inTaskbar_;
};

}  // namespace kivora
