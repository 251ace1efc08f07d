#pragma once
// The pictures of biolife, drawn here so that the sample database holds only images the project made.
// Sizes and formats differ on purpose: pictures are fitted by their aspect ratio, and both PNG and
// BMP bytes must reach the grid unchanged.
#include <QByteArray>

#include <vector>

struct FishPicture {
    int SpeciesNo;
    QByteArray Bytes; // an image file
};

// One picture for each species but the last, which has none.
std::vector<FishPicture> DrawFishPictures();
