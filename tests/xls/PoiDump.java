// Apache POI as a test client: reads an .xls file with its HSSF reader and
// prints what it found, one line each, for the test to compare:
//   font NAME HEIGHT           (the first font, height in twips)
//   sheet NAME
//   NAME!R,C TEXT              (a text cell: its text, line breaks as \n)
//   NAME!R,C N NUMBER
//   NAME!R,C TYPE              (any other cell: BLANK, BOOLEAN, ERROR, ...)
//   NAME!width C UNITS         (every column's width as POI reads it, in 1/256 of a character)
//   NAME!merge R1,C1:R2,C2
import java.io.FileInputStream;
import org.apache.poi.hssf.usermodel.HSSFWorkbook;
import org.apache.poi.ss.usermodel.Cell;
import org.apache.poi.ss.usermodel.CellType;
import org.apache.poi.ss.usermodel.Row;
import org.apache.poi.ss.usermodel.Sheet;
import org.apache.poi.ss.util.CellRangeAddress;

public class PoiDump {
    public static void main(String[] args) throws Exception {
        StringBuilder out = new StringBuilder();
        try (HSSFWorkbook book = new HSSFWorkbook(new FileInputStream(args[0]))) {
            out.append("font ").append(book.getFontAt(0).getFontName()).append(' ')
                .append(book.getFontAt(0).getFontHeight()).append('\n');
            for (int s = 0; s < book.getNumberOfSheets(); ++s) {
                Sheet sheet = book.getSheetAt(s);
                String name = sheet.getSheetName();
                out.append("sheet ").append(name).append('\n');
                for (Row row : sheet) {
                    for (Cell cell : row) {
                        out.append(name).append('!').append(row.getRowNum()).append(',')
                            .append(cell.getColumnIndex()).append(' ');
                        if (cell.getCellType() == CellType.STRING)
                            out.append(cell.getStringCellValue().replace("\n", "\\n"));
                        else if (cell.getCellType() == CellType.NUMERIC)
                            out.append("N ").append(cell.getNumericCellValue());
                        else
                            out.append(cell.getCellType());
                        out.append('\n');
                    }
                }
                for (int c = 0; c < 256; ++c)
                    out.append(name).append("!width ").append(c).append(' ').append(sheet.getColumnWidth(c))
                        .append('\n');
                for (CellRangeAddress m : sheet.getMergedRegions())
                    out.append(name).append("!merge ").append(m.getFirstRow()).append(',').append(m.getFirstColumn())
                        .append(':').append(m.getLastRow()).append(',').append(m.getLastColumn()).append('\n');
            }
        }
        System.out.write(out.toString().getBytes("UTF-8"));
        System.out.flush();
    }
}
