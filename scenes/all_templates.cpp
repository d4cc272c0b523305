/*
 * Fills one library with four template families, so fighters and bosses find their skills there.
 */
#include "scenes/template_library.h"
#include "scenes/templates.h"

namespace scenes {

void BuildAllTemplates(TemplateLibrary& library) {
    AddProjectileTemplates(library);
    AddItemTemplates(library);
    AddFighterTemplates(library);
    AddBossTemplates(library);
}

} // namespace scenes
