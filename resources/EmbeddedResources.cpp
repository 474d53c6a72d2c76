#include "EmbeddedResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names functions in the global namespace, and calling them
// keeps the linker from dropping the resource objects out of this library.
static void registerAll()
{
    Q_INIT_RESOURCE(sounds);
    Q_INIT_RESOURCE(assets);
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(translations);
}

namespace hourbloom {

void initEmbeddedResources()
{
    static const bool done = (registerAll(), true);
    Q_UNUSED(done);
}

} // namespace hourbloom
