#pragma once
// The fourteen windows by object name, for tools and tests that walk all of them.

#include <QString>
#include <QStringList>
#include <memory>

namespace kivora {

class FormBase;
class ScreenFlow;

// Form1 to Form14.
QStringList AllWindowNames();

// Creates the window of that name as the flow does (its Load handler runs); it stays hidden.
// The name must be one of AllWindowNames().
FormBase& LoadWindowNamed(ScreenFlow& flow, const QString& name);

// Creates the window of that name on its own, for measuring it: the flow does not know it and
// its Load handler does not run. The name must be one of AllWindowNames().
std::unique_ptr<FormBase> CreateWindowNamed(ScreenFlow& flow, const QString& name);

}  // namespace kivora
