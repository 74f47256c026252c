// What the show's web page is asked for by its address. Without `at` it is the show as the
// viewer knows it; with `at` it renders offline as vantle-capture --at does, and the
// parameters are read by the capture tool's own readers:
//   ?at=T1,T2,...   show times in ms of the frames to hand to the page (the run ends after
//                   the last); at most as many as kKeptFrameBytes holds at the size
//   &fps=60         the fixed frame rate (whole, decimal or fraction)
//   &seed=1         the fixed calendar time that seeds the random generator
//   &size=800x600   the picture's size, at most kLargestPageSide a side
// Its fragment may link to a moment of the show:
//   #t=83.5         seconds from the beginning (shell/start_time.h): the show starts there,
//                   the frames before it drawn unseen; offline, no `at` time may come before it
// In the offline mode anything else is refused; a live show's address may carry other
// parameters (links pick them up on the way), and they are left alone. An address comes
// from whoever wrote the link, so a refusal names the parameter and what it takes, and
// never repeats the address's text (the page shows it).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "shell/frame_rate.h"

struct PageRequest {
    bool offline = false;    // `at` was given
    std::vector<int> times;  // sorted, without repeats, none past the end of the show
    FrameRate fps;           // 60 by default
    unsigned seed = 1;
    int width = 800;
    int height = 600;
    int startMs = 0;         // #t=, in ms; 0 without it
};

// The page keeps every frame it is handed (RGB), so the number of `at` times is bounded by
// what this many bytes hold at the requested size; and a side is bounded so that a single
// frame, which the show reads back and hands over whole, stays within a phone's tab.
constexpr std::size_t kKeptFrameBytes = std::size_t{256} << 20;
constexpr int kLargestPageSide = 4096;

// Reads the address's query (as location.search gives it: "?at=3000&fps=30", or empty) and
// fragment (as location.hash gives it: "#t=83.5", or empty). False with a message for
// anything the show cannot use.
bool readPageAddress(const std::string& query, PageRequest& request, std::string& error,
                     const std::string& fragment = "");
