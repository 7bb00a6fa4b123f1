/*
 * Builds the cell through the engine's helper for autoreleased objects.
 */
#include "Classes/UE/Widget/TableCell.h"

TableCell* TableCell::create() { return engine::createAutoreleased<TableCell>(); }
