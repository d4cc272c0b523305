/*
 * Formats one content number; `index` must be within 0..getListLength() - 1.
 */
#include "screens/list_bank.h"

std::string ListBank::getListContent(int index) const {
    return std::to_string(contents[static_cast<size_t>(index)]);
}
