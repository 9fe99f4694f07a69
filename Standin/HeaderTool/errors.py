"""The one way the header tool stops: `file:line: error: sentence`."""


class ToolError(Exception):
    pass


def fail(path, line, message):
    raise ToolError("%s:%d: error: %s" % (path, line, message))
