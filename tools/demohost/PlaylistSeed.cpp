// Writes the playlist the demo host's program-change check plays: in the playlist folder
// given, one playlist "Demo" of two preset copies, "Loud" at Volume 0.8 and "Soft" at 0.2,
// in the copy layout, and the playlist file naming them. The folder's old content goes.
//
//   vexo_playlist_seed <playlist folder>

#include "PlaylistSeedFiles.h"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: vexo_playlist_seed <playlist folder>\n";
        return 2;
    }
    try
    {
        const bool written = PlaylistSeed::WritePlaylistFolder(
            argv[1], "Demo", {{"0000000001/User/Mine/Loud", "Loud", 0.8f}, {"0000000002/User/Mine/Soft", "Soft", 0.2f}});
        if (!written)
        {
            std::cerr << "the preset copies could not be written below " << argv[1] << "\n";
            return 1;
        }
        return 0;
    }
    catch (const std::exception& error)
    {
        std::cerr << "the playlist could not be written: " << error.what() << "\n";
        return 1;
    }
}
