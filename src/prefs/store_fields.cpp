// A store's fields live in its own bytes: made with it, moved with it, ended with it.
#include <utility>

#include "prefs/store_internal.h"

namespace huebox {

PreferenceStore::PreferenceStore() { new (held) StoreFields(); }

PreferenceStore::PreferenceStore(PreferenceStore&& other) noexcept {
    new (held) StoreFields(std::move(fields(other)));
}

PreferenceStore::~PreferenceStore() { fields(*this).~StoreFields(); }

}  // namespace huebox
