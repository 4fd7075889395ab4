#include "base/app_context.h"
#include "base/fatal_exit.h"
#include "gfx/model.h"
#include "gfx/texture_cache.h"
#include "platform/os/files.h"

// constinit sets both globals before any dynamic initialisation runs, so static objects in other
// files can use them from their constructors.
constinit std::string modelFolder = DEFAULT_MODEL_FOLDER;
constinit std::vector<Model> modelCache;

namespace {

[[noreturn]] void refuse(const std::string& fileName) {
    exitOnMissingFile(FatalNotice::StandardOutput, "unable to open " + fileName + "\n");
}

ModelBuffer readModelFile(const std::string& fileName) {
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    if (!os::isSafeRelativePath(fileName) ||
        !os::readFile(os::joinPath(modelFolder, fileName), *bytes))
        refuse(fileName);
    return bytes;
}

// A skin name that stays inside the model folder.
bool safeSkinName(const std::string& imageName) {
    return !imageName.empty() && os::isSafeRelativePath(imageName);
}

// Skins are cached under their bare names.
void loadSkins(IDirect3DDevice8* device, const std::vector<ModelTexture>& textures) {
    // A skin whose name is refused is skipped without ending the process; modelSkin answers null
    // for it.
    for (const ModelTexture& t : textures)
        if (safeSkinName(t.name)) modelTextureCache.load(device, modelFolder, t.name);
}

} // namespace

int findCachedModel(const std::string& name) {
    for (size_t i = 0; i < modelCache.size(); ++i)
        if (modelCache[i].name == name) return static_cast<int>(i);
    return static_cast<int>(modelCache.size());
}

void clearModelCache() {
    // Instances hold their own pointers to the files and tables, so those in use outlive the
    // cache.
    for (Model& record : modelCache)
        record.freeFileData();
    modelCache.clear();
    releaseModelScratch();
}

void reloadModelTextures() {
    for (Model& record : modelCache)
        record.reloadTextures();
}

void resetModelFolder() {
    modelFolder = DEFAULT_MODEL_FOLDER;
}

IDirect3DTexture8* modelSkin(const ModelTexture& texture) {
    if (!safeSkinName(texture.name)) return nullptr;
    return modelTextureCache.texture(modelTextureCache.find(texture.name));
}

ModelBuffer Model::readFile(const std::string& fileName) {
    ModelBuffer bytes = readModelFile(fileName);
    std::vector<ModelTexture> textures;
    if (!readModelTextures(*bytes, textures)) refuse(fileName);
    loadSkins(appContext().device, textures);
    return bytes;
}

ModelBuffer Model::readSequenceGroupFile(const std::string& fileName) {
    return readModelFile(fileName);
}

void Model::loadFiles(const std::string& fileName) {
    *this = Model();
    // The reset above empties name, so fileName must not refer to this model's own name.
    name = fileName;
    ModelBuffer file = readFile(fileName);
    int32_t textureCount = 0, groupCount = 0;
    if (!readModelHeaderField(*file, mdl::HEADER_TEXTURE_COUNT, textureCount) ||
        !readModelHeaderField(*file, mdl::HEADER_GROUP_COUNT, groupCount))
        refuse(fileName);
    // A main file without textures has them in a second file: "crate.mdl" leads to "crateT.mdl".
    // Otherwise both pointers share one buffer.
    ModelBuffer textures = textureCount == 0 ? readFile(modelTextureFileName(fileName)) : file;
    // Each group has a 104-byte record in the main file.
    if (groupCount < 0 || groupCount > static_cast<int64_t>(file->size()) / 104) refuse(fileName);
    // Entry 0 stays empty because group 0 lies in the main file; three groups load only files 1
    // and 2.
    std::vector<ModelBuffer> groups(groupCount > 0 ? groupCount : 1);
    for (int g = 1; g < groupCount; ++g)
        groups[g] = readSequenceGroupFile(modelSequenceGroupFileName(fileName, g));
    if (!setFiles(file, textures, std::move(groups))) refuse(fileName);
}

void Model::loadCached(const std::string& fileName) {
    int i = findCachedModel(fileName);
    if (i >= static_cast<int>(modelCache.size())) {
        Model record;
        record.loadFiles(fileName);
        // The record is added only once fully loaded. It lands at position i, which was the old
        // count, so i is valid below in either case.
        modelCache.push_back(std::move(record));
    }
    takeFiles(modelCache[i]);
}

Model::Model(const std::string& fileName, float x, float y, float z) {
    init(fileName, x, y, z);
}

void Model::init(const std::string& fileName, float x, float y, float z) {
    name = fileName;
    loadCached(fileName);
    setUp(x, y, z);
}

void Model::reloadTextures() {
    if (tables) loadSkins(appContext().device, tables->textures);
}
