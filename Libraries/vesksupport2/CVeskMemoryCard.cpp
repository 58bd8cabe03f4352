/*
 * Gives the save device base class its out-of-line default destructor.
 */
#include "Libraries/vesksupport2/CVeskMemoryCard.h"

CVeskMemoryCard::~CVeskMemoryCard() = default;
