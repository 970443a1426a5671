/*
 * Checks cover numbers 0 through nomf, counting in a field.
 */
#include "persistence/oblk.hpp"

#include <climits>

#include "persistence/keys.hpp"

void oblk::on_create() {
    for (nom = 0; nom <= nomf; ++nom) {
        std::string name = keys::cover_key(nom);
        if (pf::store_int(name) == 1)
            if (pf::Object* piece = pf::find(name)) pf::remove(*piece);
        // Leaving here keeps ++nom from overflowing when nomf is INT_MAX.
        if (nom == INT_MAX) break;
    }
}
