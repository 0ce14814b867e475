#include "platform/win/key_input.h"

#include "platform/win/input.h"

void DeliverKeyInput(const KeyInput& input)
{
    switch (input.kind) {
    case KeyInput::Kind::Down: InputKeyDown(input.virtualKey, input.character, input.desktop); break;
    case KeyInput::Kind::Up: InputKeyUp(input.virtualKey, input.desktop); break;
    case KeyInput::Kind::Character: InputCharacter(input.character); break;
    }
}

void DeliverKeyInputs(const std::vector<KeyInput>& inputs)
{
    for (const KeyInput& input : inputs)
        DeliverKeyInput(input);
}
