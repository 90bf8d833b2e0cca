#include "Assets.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// Q_INIT_RESOURCE declares its initialiser at block scope, which must lie in the global
// namespace. The resources sit in a static library, where nothing else would pull them in.
static void RegisterStoredPictures() { Q_INIT_RESOURCE(kivora); }

namespace kivora {
namespace {

void EnsureStoredPictures() {
    static const bool registered = [] {
        RegisterStoredPictures();
        return true;
    }();
    (void)registered;
}

}  // namespace

QIcon WindowIcon() {
    EnsureStoredPictures();
    // Rendered here rather than through the SVG icon engine plugin, which a deployment may lack.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/kivora/icon.svg"));
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return QIcon(pixmap);
}

}  // namespace kivora
