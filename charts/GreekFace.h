#pragma once
// Greek letters set in a face of their own. The Japanese faces that stand in for the screens'
// fonts (the IPA gothics, MotoyaLMaru) draw ψ as a closed loop with a stem, hardly to be told
// from φ at 12 to 21 pixels, and the step that turns φ(E) into ψ(E) shows both side by side.
// Liberation Sans draws ψ open at the top and φ round, plainly apart at every size the screens
// use.

#include <QFont>
#include <QString>
#include <QStringList>
#include <vector>

namespace kivora {

inline constexpr char kGreekFace[] = "Liberation Sans";

// A piece of a text and the font it is set in.
struct TextRun {
    QString text;
    QFont font;
};

bool HasGreek(const QString& text);

// The text in runs: its Greek letters in kGreekFace at the size and width of `font`, the rest in
// `font` itself.
std::vector<TextRun> GreekRuns(const QString& text, const QFont& font);

}  // namespace kivora
