#include "world/objects/game_object.h"

GameObject::~GameObject() {
    // Qualified calls: only the base's release runs, whatever the class.
    GameObject::releaseModels();
    GameObject::releaseSpritesAndMeshes();
}

void GameObject::show() {
    frame.visible = 1;
    frame.active = 1;
}

void GameObject::restore() {
    for (SpriteList* list : {&effectSprites, &overlaySprites, &shadowSprites})
        for (auto& sprite : *list)
            sprite->reloadTextures();
    for (Mesh& mesh : meshes) {
        // The name is copied out first, so that load is not handed a string living in the mesh it
        // refills.
        std::string name = mesh.name;
        mesh.load(name);
    }
}

void GameObject::update(float dt) {
    tickTimers(dt);
    updateEffectSprites(dt);
    updateOverlaySprites(dt);
    updateShadowSprites(dt);
    for (auto& model : models) {
        model->animate(dt);
        model->update(dt);
    }
}

void GameObject::tickTimers(float dt) {
    for (Timer& timer : timers)
        timer.tick(dt);
}

void animateSprites(SpriteList& sprites, float dt) {
    // The index moves on only past a survivor. If sprite 1 of three ends, the erase slides sprite
    // 2 into slot 1 and the next pass animates it there, in the same call.
    for (size_t i = 0; i < sprites.size();) {
        sprites[i]->animate(dt);
        if (sprites[i]->active)
            ++i;
        else
            sprites.erase(sprites.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void GameObject::updateEffectSprites(float dt) {
    animateSprites(effectSprites, dt);
}
void GameObject::updateOverlaySprites(float dt) {
    animateSprites(overlaySprites, dt);
}
void GameObject::updateShadowSprites(float dt) {
    animateSprites(shadowSprites, dt);
}

void GameObject::render(IDirect3DDevice8* device) {
    if (!isVisible() || !isActive()) return;
    for (Mesh& mesh : meshes)
        mesh.render();
    for (auto& model : models)
        model->drawIfEnabled(device);
}

void GameObject::renderSprites(const ObjectFrame& viewer, IDirect3DDevice8* device) {
    if (!isVisible() || !isActive()) return;
    renderEffectSprites(viewer, device);
    renderOverlaySprites(viewer, device);
    renderShadowSprites(viewer, device);
}

void drawSprites(const SpriteList& sprites, const ObjectFrame& viewer, IDirect3DDevice8* device) {
    for (const auto& sprite : sprites) {
        if (sprite->cornerShaded)
            sprite->drawOrientedShaded(device);
        else if (sprite->facesCamera)
            sprite->drawFacing(viewer, device);
        else
            sprite->drawOriented(device);
    }
}

void GameObject::renderEffectSprites(const ObjectFrame& viewer, IDirect3DDevice8* device) {
    drawSprites(effectSprites, viewer, device);
}
void GameObject::renderOverlaySprites(const ObjectFrame& viewer, IDirect3DDevice8* device) {
    drawSprites(overlaySprites, viewer, device);
}
void GameObject::renderShadowSprites(const ObjectFrame& viewer, IDirect3DDevice8* device) {
    drawSprites(shadowSprites, viewer, device);
}

void GameObject::releaseSpritesAndMeshes() {
    for (SpriteList* list : {&effectSprites, &overlaySprites, &shadowSprites}) {
        while (!list->empty())
            list->pop_back(); // last to first
    }
    for (Mesh& mesh : meshes) {
        mesh.worldVertices.clear();
        mesh.worldVertices.shrink_to_fit();
    }
    meshes.clear(); // the shared mesh data stays with the mesh cache
}

void GameObject::releaseModels() {
    for (auto& model : models)
        model->vertexBuffer.reset();
    models.clear();
}

void MeshObject::update(float dt) {
    GameObject::update(dt);
    // Copied after the base update, so that the object's frame has the last word over anything
    // model->update did to the placement.
    if (!models.empty()) models.front()->placement = frame;
    if (!meshes.empty()) meshes.front().frame = frame;
}

void MeshObject::addModel(const std::string& fileName) {
    // Calling back() on an empty string is undefined, hence the '\0', which leads to the model
    // branch.
    char last = fileName.empty() ? '\0' : fileName.back();
    if (last == 'x' || last == 'X') {
        meshes.emplace_back();
        Mesh& mesh = meshes.back();
        mesh.init();
        mesh.load(fileName);
        mesh.frame.position.set(10000, 10000, 10000);
        mesh.scale.set(1, 1, 1);
    } else {
        models.push_back(std::make_unique<Model>(fileName, 0.0f, 0.0f, 0.0f));
    }
}

void MeshObject::syncMesh() {
    if (!meshes.empty()) meshes.front().frame = frame;
}

void LevelObject::addModel(const std::string& fileName) {
    MeshObject::addModel(fileName);
    // These overwrite earlier values, so code that wants another kind or life has to set it after
    // this call.
    kind = KIND_PLAIN_MODEL;
    life = 2.0f;
}
