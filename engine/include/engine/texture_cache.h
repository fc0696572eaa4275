// Textures loaded by resource name, shared by every sprite that names them.
#pragma once

#include <map>
#include <string>

#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& instance();

    Texture* addImage(const std::string& name);  // never null; missing/broken: empty, logged once
    void removeAllTextures();  // sprites keep theirs; the next load reads the file again
    void removeTexture(const std::string& name);

private:
    std::map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace engine
