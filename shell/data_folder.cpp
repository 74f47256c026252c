// The show's DATA folder chosen once at start-up, with what was looked at when none is found.
#include "shell/data_folder.h"

#include "platform/platform.h"

std::string useShowDataFolder() {
    const platform::DataFolderChoice data = platform::findDataFolder();
    platform::useDataFolder(data.folder);
    if (data.found) return "";
    std::string problem = "no readable demo.script in ";
    for (std::size_t i = 0; i < data.tried.size(); ++i)
        problem += (i ? ", " : "") + data.tried[i];
    return problem;
}
