// Textures loaded by resource name, shared by every sprite that names them.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& instance();

    // Never null. A picture that cannot be read is logged once and gives a plain placeholder of
    // the size the resource set lists for it (so its control can still be seen and touched),
    // or an empty texture when no size is listed.
    Texture* addImage(const std::string& name);
    void removeAllTextures();  // sprites keep theirs; the next load reads the files again
    void removeTexture(const std::string& name);

    // "WIDTH HEIGHT NAME" a line, in the resource root, written with the pictures
    static constexpr const char* kPictureSizesFile = "picture-sizes.txt";

private:
    std::optional<Size> listedSize(const std::string& name);
    void readPictureSizes();

    std::map<std::string, RefPtr<Texture>> textures_;
    std::optional<std::string> sizesRoot_;  // the root the sizes were read from
    std::map<std::string, Size> sizes_;
};

}  // namespace engine
