/*
 * Gives the one ProgramValues, made on the first call and kept until exit.
 */
#include "data/ProgramValues.h"

namespace data {

ProgramValues& program() {
    static ProgramValues values;
    return values;
}

} // namespace data
