// Tree placement over the colour classes (called as the last step of colouring).
#pragma once

#include <cstdint>

#include "engine/landscape/tree_classes.h"

// Removes scattered trees (34..37) from lattice samples whose colour class is water (51..55).
void clear_trees_in_water();
// Removes every scattered tree (34..37) from the lattice samples; hand-placed objects stay.
void clear_tree_marks();
// Scatters trees anew over the tree classes 56..59 by their densities and kind masks (the pick tables are rebuilt
// from the masks before the kinds are chosen), refusing steep cells.
void scatter_trees();

// scatter_trees in steps, for a pass that makes the colour classes row by row to find each row's candidates as
// soon as its classes are made: begin (false when there is no landscape to scatter over), then find every lattice
// row 0..(land_height + step - 1) / step - 1 on any thread in any order, then place. Nothing of the landscape
// changes before place; without it, nothing changes at all.
bool tree_candidates_begin();
void tree_candidates_find_row(int32_t lattice_row);
void tree_candidates_place();
