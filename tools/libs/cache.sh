# The library cache's locks, sourced by build.sh. Each folder being built has a lock file
# beside it (FOLDER.lock) that its build holds from start to end (flock, released by the
# system when the build's process ends, however it ends).

# Takes the lock file $1 on descriptor 9 of the calling (sub)shell, saying on stderr what it
# waits for ($2) when another build holds it.
take_lock() {
    exec 9>"$1"
    if ! flock -n 9; then
        echo "libs: waiting for another build ($2)" >&2
        flock 9
    fi
}

# Clears, in each folder given, the folders of builds that stopped before they completed
# (no `complete` file, and their lock is free), with their work folders. A folder whose
# build still runs holds its lock and is left alone.
clear_stopped_builds() {
    local parent lock folder
    for parent in "$@"; do
        for lock in "$parent"/*.lock; do
            [ -f "$lock" ] || continue
            folder="${lock%.lock}"
            [ -f "$folder/complete" ] && continue
            (
                flock -n 9 || exit 0
                rm -rf "$folder" "$folder.work"
            ) 9>"$lock"
        done
    done
}
