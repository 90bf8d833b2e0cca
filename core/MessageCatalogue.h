#pragma once
// The wording of every message of the core, in Japanese and in English. The Japanese sentences
// are those the teaching windows have always shown; the English ones name the same bounds.

#include <string>

#include "core/Message.h"

namespace kivora {

enum class Language { Japanese, English };

// The message as a sentence in the language, its numbers and texts filled in. Numbers are
// written independently of the locale.
std::string WordMessage(const Message& message, Language language);

// The language of a POSIX locale's messages, from the values of LC_ALL, LC_MESSAGES and LANG
// (each may be null): the first that is set and not empty counts. Japanese for "ja" and
// "ja_JP…", English for anything else.
Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The code's stable name ("MaxVoltage"), the one data (JSON, the web page) carries.
const char* MessageCodeName(MessageCode code);

}  // namespace kivora
