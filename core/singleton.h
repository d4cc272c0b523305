// Scene singletons: the first component of a class that wakes becomes its Instance.
//
//   class BossManager : public Singleton<BossManager> {
//   public:
//       BOSSFALL_COMPONENT(BossManager)
//   };
//   // In another component's Start(), after every awake step of the scene:
//   BossManager* bosses = BossManager::Instance();
//
// Rules:
// - The awake step registers this component when Instance is empty or its
//   component has been destroyed. A later one is left alone: it keeps running,
//   but Instance stays on the first.
// - Nothing is kept across scene loads and nothing is cleared on destruction:
//   Instance is a generation-checked handle, so it reads nullptr once its object
//   is destroyed (or belongs to an earlier world), and the next scene's first
//   component registers itself.
// - A deriving class that needs its own Awake() must call Singleton<T>::Awake().
#pragma once

#include "engine/component.h"

template <class T> class Singleton : public engine::Component {
public:
    // The registered component, or nullptr.
    static T* Instance() { return instance.Get(); }

protected:
    void Awake() override {
        if (!instance) {
            instance = static_cast<T*>(this);
        }
    }

private:
    static inline engine::ComponentRef<T> instance;
};
