-- The emergency nursing assessment's patient (51-mr-forms.sql).
select ps.nocm, ps.namapasien, jk.reportdisplay as jk, ps.tgllahir
from pasien_m ps
left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
where ps.nocm = '21000001'
