#pragma once

#include "engine/Handle.h"
#include "engine/Runtime.h"
#include "engine/TypeName.h"

namespace Assets::Plugins::Vorn::VornExtensions {

// Base of a component of which one lives for the whole run: Instance finds it in the loaded scenes
// or makes it on a new object "_<TypeName>" that survives scene loads.
template <class T> class VornSingleton : public engine::Component {
public:
    static T& Instance() {
        if (T* cached = _instance.Get()) {
            return *cached;
        }
        engine::Runtime& runtime = engine::Runtime::Current();
        for (T* found : runtime.FindObjectsOfType<T>()) {
            if (!found->IsDestroyRequested()) {
                _instance = engine::Handle<T>(found);
                return *found;
            }
        }
        engine::GameObject& host = runtime.CreateObject("_" + engine::ShortTypeName<T>());
        engine::Transform& transform = host.GetTransform();
        transform.SetLocalPosition(engine::Vector3::Zero());
        transform.SetLocalScale(engine::Vector3::One());
        transform.SetLocalRotation(engine::Quaternion::Identity());
        engine::DontDestroyOnLoad(host);
        T& created = host.AddComponent<T>();
        _instance = engine::Handle<T>(&created);
        return created;
    }

protected:
    // Destroys the cached component (its object stays) and forgets it.
    static void Dispose() {
        if (T* cached = _instance.Get()) {
            engine::Destroy(*cached);
        }
        _instance.Reset();
    }

private:
    static inline engine::Handle<T> _instance;
};

} // namespace Assets::Plugins::Vorn::VornExtensions
