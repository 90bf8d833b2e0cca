#pragma once
// The flow of the program: it owns the session and every window, and moves between the windows
// as the lesson's route (lesson/LessonRoute.cpp) says, executing each move a window asks for.

#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/MessageCatalogue.h"
#include "screens/kit/Session.h"
#include "screens/kit/TableWindow.h"

namespace kivora {

// How the program ends, and how an error reaches the user. Tests substitute recorders.
using ProgramEnd = std::function<void(int status)>;
using ErrorPresenter = std::function<void(QWidget* parent, const QString& text)>;

// Ends the process at once with the exit status given (0 when the user ends it, non-zero when
// it cannot go on): no window is closed.
void EndProcess(int status);
// Modal boxes with an OK button, captioned with the application's name: a warning icon, or the
// icon of an error that ends the program. The text is shown as it is, never read as markup: it
// may name a file or quote its contents.
void PresentWarningBox(QWidget* parent, const QString& text);
void PresentErrorBox(QWidget* parent, const QString& text);

class BeamExplorer;
class BeamQualityWindow;

class ScreenFlow {
  public:
    explicit ScreenFlow(ProgramEnd end = EndProcess, WarningPresenter warn = PresentWarningBox,
                        ErrorPresenter fail = PresentErrorBox);
    ~ScreenFlow();
    ScreenFlow(const ScreenFlow&) = delete;
    ScreenFlow& operator=(const ScreenFlow&) = delete;

    // Reads the coefficient table (LoadCoefficients), then shows the title window; a table that
    // cannot be read ends the program before any window is shown. That table serves the whole run.
    void Start();

    // Creates the window if it does not exist: its Load handler runs, its requests are connected
    // to the route, the focus is put on the control the student uses first there
    // (TableWindow::FocusEntryControl) and it is centred on the screen. It stays hidden.
    template <class Window>
    Window& Load();
    // Loads the window if needed, makes it visible and brings it to the front. A window shown
    // again keeps the focus where it was left: the way back through the close boxes.
    template <class Window>
    Window& Show();
    // Shows the window as the student comes to it going on through the steps, or to a note: the
    // focus goes to the control used first there, also on a later pass through a window that
    // stayed loaded, whose buttons its preparation may have disabled.
    template <class Window>
    Window& Enter();
    // Makes the window invisible; it keeps all its state. A window never created stays so.
    template <class Window>
    void Hide();

    // The same, for the window of that name (Form1 … Form14).
    TableWindow& LoadNamed(const char* name);
    TableWindow& ShowNamed(const char* name);
    TableWindow& EnterNamed(const char* name);

    // Does a move of the route, asked by `from` (its button or its close box).
    void Execute(const Move& move, TableWindow& from);

    // Ends the program with that exit status.
    void EndProgram(int status = 0);
    // The session's warning box.
    void Warn(QWidget* parent, const QString& text) const { session_.Warn(parent, text); }

    // Reads the coefficient table and gives it to the state: Mus2018.dat in the working directory,
    // else the installed copy. When it cannot be read whole, the state keeps the table it had, an
    // error box names the file and the cause, and the program ends; the result is then false and
    // the caller stops where it is. The error is worded in `language`.
    bool LoadCoefficients(Language language);
    // What the last coefficient load reported: nothing when it read the whole table.
    const std::optional<std::string>& CoefficientError() const { return coefficientError_; }

    // The window of that name, or null while it is not created.
    QPointer<TableWindow> Window(const QString& name) const;

    // What every window is given; the quantities they compute and show are one record for the
    // flow's whole life.
    Session& WindowSession() { return session_; }
    QuantityState& State() { return session_.State(); }
    const std::optional<ComputedConditions>& LastComputedConditions() const {
        return session_.LastComputedConditions();
    }

    // Creates the beam quality window on first use, or brings it up to date, and shows it in
    // front. It stays until the program ends; its close box only hides it. While shown, it
    // follows every spectrum computed.
    BeamQualityWindow& ShowBeamQuality();

    // Opens the beam explorer, or brings it to the front, with the conditions of the spectrum
    // computed last when there is one. It computes on its own: the windows' state never changes
    // through it. It stays open while the student walks the steps; its close box discards it,
    // pinned beams and all.
    BeamExplorer& ShowExplorer();
    // The program started for the explorer alone: the coefficient table, then the explorer with
    // the spectrum window's default conditions; closing it ends the program.
    void StartExplorer();

  private:
    TableWindow* Find(const QString& name) const;
    TableWindow& Adopt(TableWindow* window);
    // Connects the window's requests to the flow.
    void Connect(TableWindow& window);
    // The close box, after its move: the window is forgotten and destroyed.
    void Discard(TableWindow& window);
    static void Present(TableWindow& window);

    Session session_;
    std::map<QString, QPointer<TableWindow>> windows_;
    ProgramEnd end_;
    ErrorPresenter fail_;
    std::optional<std::string> coefficientError_;
    QPointer<BeamQualityWindow> beamQuality_;
    QPointer<BeamExplorer> explorer_;
    QMetaObject::Connection explorerAlone_;  // the end of the program with the explorer's
};

template <class Window>
Window& ScreenFlow::Load() {
    if (TableWindow* existing = Find(QString::fromUtf8(Window::kName)))
        return static_cast<Window&>(*existing);
    return static_cast<Window&>(Adopt(new Window(session_)));
}

template <class Window>
Window& ScreenFlow::Show() {
    Window& window = Load<Window>();
    Present(window);
    return window;
}

template <class Window>
Window& ScreenFlow::Enter() {
    Window& window = Show<Window>();
    window.FocusEntryControl();
    return window;
}

template <class Window>
void ScreenFlow::Hide() {
    if (TableWindow* window = Find(QString::fromUtf8(Window::kName))) window->hide();
}

}  // namespace kivora
