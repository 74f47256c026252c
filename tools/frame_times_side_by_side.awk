# Two builds' frame-time tables side by side: reads the capture tool's --frame-times tables,
# each line tagged with its build's name ("GL: state 2 ..."), and prints per state the
# median frame time of builds `a` and `b` (the mean of their rounds' medians) and b / a.
#   awk -v a=GL -v b=ES -f tools/frame_times_side_by_side.awk TAGGED_LOG
$0 ~ "^(" a "|" b "): (fill|state) +[0-9]" {
    build = $1; sub(":", "", build)
    key = ($2 == "fill") ? "fill" : $2 " " $3
    col = ($2 == "fill") ? 4 : 5
    sum[build, key] += $col; n[build, key]++
    if (!(key in seen)) { seen[key] = 1; order[++count] = key }
}
END {
    printf "%-9s %8s %8s %8s\n", "", a, b, b "/" a
    for (i = 1; i <= count; i++) {
        k = order[i]; x = sum[a, k] / n[a, k]; y = sum[b, k] / n[b, k]
        printf "%-9s %8.2f %8.2f %8.2f\n", k, x, y, y / x
    }
}
