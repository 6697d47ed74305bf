#pragma once
// The expansions of the three kinds of Repeats.table blocks.

#include "ArtManifest.h"
#include "DescriptorModel.h"

namespace DscGen {

struct RepeatBlock;

// Parts "<name>.<k>" and looks "<name>.<k>" for the frames of the image, and the look list
// "@<name>" whose position p shows frame p * frames / positions.
void ExpandFilmstrip(Generation& generation, const RepeatBlock& block, const ArtGen::Manifest& manifest);

// The template once per index, in place of the fragment record {"series": "<name>"} of the
// block's section: {i}, {n} and the "each" words in its texts, and for parts the frame's place
// in its image.
void ExpandSeries(Generation& generation, const RepeatBlock& block);

// Refuses a series place that no block filled.
void CheckSeriesPlacesFilled(const Generation& generation);

// The template once per index: {i} (from 0), {n} (from 1), {row} and {col} (grids, from 1) in
// every text of it; name, lOrder and tabStop numbered, positions stepped, texts per index.
void ExpandSubControls(Generation& generation, const RepeatBlock& block);

} // namespace DscGen
