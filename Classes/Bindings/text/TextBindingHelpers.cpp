/*
 * Returns a label's style record by value.
 */
#include "Classes/Bindings/text/TextBindingHelpers.h"

#include <memory>

namespace bindings {

FontDefinition labelTextDefinition(LabelTTFExt* self) {
  std::unique_ptr<FontDefinition> definition(self->getTextDefinition());
  // A null record yields a default-constructed style.
  return definition ? *definition : FontDefinition();
}

}  // namespace bindings
