#include "screens/explorer/ExplorerTranslation.h"

#include <QCoreApplication>
#include <QTranslator>
#include <memory>

namespace kivora {
namespace {

std::unique_ptr<QTranslator> installed;

}  // namespace

void InstallExplorerTranslation(const QLocale& locale) {
    if (locale.language() != QLocale::English) {
        if (installed) QCoreApplication::removeTranslator(installed.get());
        installed.reset();
        return;
    }
    if (installed) return;
    auto english = std::make_unique<QTranslator>();
    if (!english->load(QStringLiteral(":/kivora/explorer/i18n/kivora_explorer_en.qm"))) return;
    QCoreApplication::installTranslator(english.get());
    installed = std::move(english);
}

Language ExplorerLanguage() { return installed ? Language::English : Language::Japanese; }

}  // namespace kivora
