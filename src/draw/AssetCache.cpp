/*
 * Lets the cache template apply the template library's path rule without including its header.
 */
#include "draw/AssetCache.h"

#include "scene/Templates.h"

namespace mh {

bool isValidResourcePath(const std::string& name) { return TemplateLibrary::isValidPath(name); }

}  // namespace mh
