/*
 * Links an object's renderers to a registry entry and puts that entry's materials on them. A
 * setter gets its position either by registering through ToHash, which sends the first renderer's
 * materials to the selector, or through RestoreRegistration, which only looks the key up.
 * ApplyAllMaterials then needs just the position and the captured renderers. Renderers have to be
 * gathered before the key is built, since the key ends with the kind of the first one.
 */
#include "themes/MaterialSetter.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "themes/MaterialInstallerData.h"
#include "themes/MaterialSelector.h"
#include "themes/PropertyField.h"

namespace swell::MatEditor {

void MaterialSetter::GatherRenderers() {
    ObjectVector<Renderer*> found;   // object memory: no system allocation per setter
    gameObject().GetComponents(found);
    allRenderers.assign(found.begin(), found.end());
}

const std::string& MaterialSetter::Lable() const {
    // The function returns a reference, so the empty text for a setter without a key must outlive
    // the call.
    static const std::string kNone;
    return lable_ ? *lable_ : kNone;
}

namespace {

// The key written into a fixed buffer, for looking it up without building a string: false
// when it does not fit (deep or long names), and the caller builds the string instead.
bool WriteKey(const Transform& object, std::string_view kind, std::span<char> out, std::size_t& length) {
    // Collects the object and its ancestors from the bottom up. There is room for 32 levels
    // including the object itself; a deeper one makes the caller use BuildLable.
    const Transform* chain[32];
    std::size_t depth = 0;
    for (const Transform* t = &object; t; t = t->parent()) {
        if (depth == std::size(chain)) return false;
        chain[depth++] = t;
    }
    length = 0;
    auto put = [&](std::string_view s) {
        if (s.size() > out.size() - length) return false;
        std::copy(s.begin(), s.end(), out.begin() + std::ptrdiff_t(length));
        length += s.size();
        return true;
    };
    // Walks from the root down and stops before the object, which is chain[0]. With a depth of 3
    // it writes chain[2] and chain[1], each followed by "/", and the object's name comes after the
    // loop.
    for (std::size_t i = depth; i-- > 1;)
        if (!put(chain[i]->gameObject().name) || !put("/")) return false;
    return put(object.gameObject().name) && put("::") && put(kind);
}

}  // namespace

// Must give exactly the same text as WriteKey, or a key registered through one would not be found
// through the other. Without a renderer the key ends in "::".
std::string MaterialSetter::BuildLable() const {
    std::string key(gameObject().name);
    key += "::";
    if (!allRenderers.empty() && allRenderers.front()) key += allRenderers.front()->KindName();
    for (Transform* t = transform().parent(); t; t = t->parent()) key = std::string(t->gameObject().name) + "/" + key;
    return key;
}

void MaterialSetter::ToHash() {
    if (index < 0) {
        GatherRenderers();
        // The key is set before AssignNewHash because the registry's Write reads it from the
        // setter, and before the renderer check so that the error line can name the object.
        SetLable(BuildLable());
        if (allRenderers.empty()) {
            Log::Error("MaterialSetter needs a renderer on its own object: " + Lable(), &gameObject());
            return;
        }
        std::vector<MaterialPtr> mats(allRenderers.front()->GetSharedMaterials());
        MaterialSelector::AssignNewHash(*this, index, mats);
        Log::Info("New Setter was inited with parametrs: " + Lable() + "\nIndex: " + std::to_string(index), &gameObject());
        return;
    }
    // A refresh uses the renderers captured earlier and does not gather them again; a destroyed
    // one gives null here.
    Renderer* first = allRenderers.empty() ? nullptr : allRenderers.front().Get();
    if (!first) {
        Log::Error("MaterialSetter lost its renderer: " + Lable(), &gameObject());
        return;
    }
    std::vector<MaterialPtr> mats(first->GetSharedMaterials());
    MaterialSelector::AssignMaterialList(index, mats);
    Log::Info("New material list on index " + std::to_string(index) + " with new " + std::to_string(mats.size()) +
              " materials");
}

void MaterialSetter::ApplyAllMaterials() {
    MaterialSelector* selector = MaterialSelector::Self();
    if (!selector || !selector->Data()) return;   // no registry: the load failure was reported once
    if (index < 0) {
        Log::Error("Invalid material index. Use ToHash previosly for registration item", &gameObject());
        return;
    }
    std::shared_ptr<PropertyField> field = selector->Read(index);
    if (!field) {
        Log::Error("Unknow index [" + std::to_string(index) +
                       "]. Maybe you delete this item in MatEditor? Please, reuse ToCash or reassign valid index",
                   &gameObject());
        return;
    }
    for (auto& r : allRenderers)
        if (Renderer* renderer = r.Get()) field->AssignedAllMaterialsTo(*renderer);
}

void MaterialSetter::Reset() {
    // A negative index sends ToHash down the registration path. If the key has not changed, Write
    // finds the existing entry and the setter gets the same position back.
    index = -1;
    ToHash();
}

void MaterialSetter::RestoreRegistration(const MaterialInstallerData& data) {
    GatherRenderers();
    const char* kind = !allRenderers.empty() && allRenderers.front() ? allRenderers.front()->KindName() : "";
    char buffer[512];
    std::size_t length = 0;
    std::shared_ptr<PropertyField> field;
    if (WriteKey(transform(), kind, buffer, length)) {
        field = data.Read(std::string_view(buffer, length));
        // The entry's key is the same text: hold it rather than a copy of our own.
        if (field) lable_ = std::shared_ptr<const std::string>(field, &field->_objectFullName);
        else SetLable(std::string(buffer, length));
    } else {
        SetLable(BuildLable());
        field = data.Read(Lable());
    }
    // Gives -1 when no entry was found, which marks the setter as not registered.
    index = data.ReadPropertyIndex(field);
}

void MaterialSetter::OnCreate() {
    // A copy of an unregistered setter is left out, as it has no position to read. A copy is a new
    // object and cannot be listed yet, so no search for duplicates is needed.
    if (clone_.isClone && index >= 0)
        if (MaterialSelector* selector = MaterialSelector::Self()) selector->allSetters.push_back(this);
    if (_InitializeMode == InitializeMode::Awake) ApplyAllMaterials();
}

void MaterialSetter::OnStart() {
    if (_InitializeMode == InitializeMode::Start) ApplyAllMaterials();
}

}  // namespace swell::MatEditor
