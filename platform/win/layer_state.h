#pragma once

// The state of a layer above the window model (the dialog manager, the
// framework) lives in the model's one context, the one of the process, so
// that ResetWindowing gives every layer a clean slate at once.

#include <memory>
#include <typeindex>

class LayerState {
public:
    virtual ~LayerState() = default;
};

LayerState* FindLayerState(std::type_index type);
void SetLayerState(std::type_index type, std::unique_ptr<LayerState> state);

// The layer state of type T in the context, made on first use.
template <typename T>
T& ThreadLayerState()
{
    if (LayerState* found = FindLayerState(typeid(T)))
        return static_cast<T&>(*found);
    auto made = std::make_unique<T>();
    T& state = *made;
    SetLayerState(typeid(T), std::move(made));
    return state;
}
