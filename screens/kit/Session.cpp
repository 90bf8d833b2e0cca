#include "screens/kit/Session.h"

namespace kivora {

Reaction Session::Press(std::string_view window, std::string_view control,
                        const FormInputs& inputs) {
    const auto computedBefore = lesson_.SpectraComputed();
    Reaction reaction = lesson_.Press(window, control, inputs);
    if (lesson_.SpectraComputed() != computedBefore) emit conditionsComputed();
    return reaction;
}

}  // namespace kivora
