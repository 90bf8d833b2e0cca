#pragma once
// The fourteen windows by object name, for tools and tests that walk all of them.

#include <QString>
#include <QStringList>

namespace kivora {

class FormBase;
class ScreenFlow;

// Form1 to Form14.
QStringList AllWindowNames();

// Creates the window of that name as the flow does (its Load handler runs); it stays hidden.
// The name must be one of AllWindowNames().
FormBase& LoadWindowNamed(ScreenFlow& flow, const QString& name);

}  // namespace kivora
