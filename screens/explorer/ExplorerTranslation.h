#pragma once
// The explorer speaks Japanese, its source language, unless the locale is English.

#include <QLocale>

#include "core/MessageCatalogue.h"

namespace kivora {

// Installs the explorer's English translation on the application when the locale's language is
// English, and removes it otherwise. Affects the explorers created afterwards.
void InstallExplorerTranslation(const QLocale& locale);

// The language of the explorers created now: English while the translation is installed. The
// core's messages are worded in it.
Language ExplorerLanguage();

}  // namespace kivora
