#pragma once
// The services faces read and the records they publish, declared only: for headers that hold
// pointers to them or name them in signatures (a face's sources include the services themselves).

namespace kb {

class SystemMonitor;
class WeatherService;
class EventsService;
class NowPlayingService;
struct EventRow;
struct NowPlaying;
struct WeatherDay;
struct WeatherSnapshot;

}  // namespace kb
